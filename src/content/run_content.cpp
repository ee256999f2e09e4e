/*
 * Reads the run levels' shared tuning and each run scene's layout out of JSON nodes the caller has
 * already opened. The tuning has to be read first, because a scene's pool and enemy kinds are
 * checked against the tags it holds. Values are stored even when a check on them fails; the error
 * list is what tells good content from bad.
 */
#include "content/run_content.h"

#include <set>

#include "content/content_readers.h"

namespace content {

using engine::JsonReader;

void ReadRunTuning(const JsonReader& r, RunTuning& out) {
    out.moveVerticalSpeed = r.Field("moveVerticalSpeed").Float(10, 10);
    out.maxPosXWorld = r.Field("maxPosXWorld").Float(0.5f, 5);
    out.maxPosXViewport = r.Field("maxPosXViewport").Float(0.05f, 2);
    out.smothlessMoveHorizontal = r.Field("smothlessMoveHorizontal").Float(0.1f, 100);
    out.angleCharMove = r.Field("angleCharMove").Float(0, 80);
    out.timeRoateAngleMove = r.Field("timeRoateAngleMove").Float(0.01f, 5);
    out.tagHumandBoom = r.Field("tagHumandBoom").String();
    out.tagHumandNormal = r.Field("tagHumandNormal").String();
    out.tagObstacle = r.Field("tagObstacle").String();
    // The presence test keeps a missing tag from drawing this second message.
    if (r.Field("tagObstacle").present() && out.tagObstacle != "Obstacle")
        r.Field("tagObstacle").Error("expected \"Obstacle\", the kind the map asks the pool for");
    const std::set<std::string> tags{out.tagHumandBoom, out.tagHumandNormal, out.tagObstacle};
    // A set drops duplicates, so fewer than three members means two tags are equal: "Obstacle"
    // used for two of them leaves a size of 2.
    if (tags.size() != 3 || tags.count("") > 0 || tags.count("Player") > 0 ||
        tags.count("Enemy") > 0)
        r.Error("expected three distinct, non-empty tags other than \"Player\" and \"Enemy\"");
    out.endgamePos = ReadVector3(r.Field("endgamePos"));
    out.timeTriggerToHide = r.Field("timeTriggerToHide").Float(0.1f, 30);
    const JsonReader cam = r.Field("camera");
    out.cameraFollowOffset = ReadVector3(cam.Field("followOffset"));
    out.cameraLookAtOffset = ReadVector3(cam.Field("lookAtOffset"));
    out.cameraFieldOfView = cam.Field("fieldOfView").Float(20, 100);
    // Zero fails on either axis: the default offset (0, 6.5, -8.5) passes, while (0, 0, -8.5) is
    // reported.
    if (out.cameraFollowOffset.z >= 0 || out.cameraFollowOffset.y <= 0)
        cam.Field("followOffset").Error("expected a place behind (z < 0) and above (y > 0)");
    cam.RejectUnknownKeys({"followOffset", "lookAtOffset", "fieldOfView"});
    r.RejectUnknownKeys({"moveVerticalSpeed", "maxPosXWorld", "maxPosXViewport",
                         "smothlessMoveHorizontal", "angleCharMove", "timeRoateAngleMove",
                         "tagHumandBoom", "tagHumandNormal", "tagObstacle", "endgamePos",
                         "timeTriggerToHide", "camera"});
}

// A node that is not an object leaves out as it came. Otherwise both lists are cleared first, so
// reading into a used object does not append to its old entries.
void ReadRunScene(const JsonReader& r, const RunTuning& tuning, RunSceneContent& out) {
    if (!r.Object()) return;
    out.countTurn = r.Field("countTurn").Int(1, 200);
    out.distanceBethweenTurn = r.Field("distanceBethweenTurn").Float(3, 100);
    out.countMaxEnemyInTurn = r.Field("countMaxEnemyInTurn").Int(2, 8);
    out.startShowEnemy = r.Field("startShowEnemy").Int(1, 20);
    out.startShowObstacle = r.Field("startShowObstacle").Int(1, 20);

    const auto kinds = r.Field("listTag").Array(1, 16);
    out.listTag.clear();
    for (const JsonReader& k : kinds)
        out.listTag.push_back(k.String());

    std::set<std::string> pooled;
    out.pool.clear();
    for (const JsonReader& e : r.Field("pool").Array(2, 8)) {
        RunPoolEntry entry;
        entry.tag = e.Field("Tag").String();
        const size_t t = e.Field("template").OneOf({"crowdBoom", "crowdNormal", "obstacle"});
        // The cast relies on the names given to OneOf standing in the same order as the
        // RunTemplate enumerators: "crowdNormal" is at index 1, which is CrowdNormal. Reorder both
        // together.
        entry.templ = static_cast<RunTemplate>(t);
        entry.count = e.Field("Count").Int(0, 64);
        entry.isExtend = e.Field("IsExtend").Bool();
        const std::string parent = e.Field("parent").String();
        if (e.Field("parent").present() && parent != "spawnPoints")
            e.Field("parent").Error(
                "expected \"spawnPoints\": enemies and obstacles are placed and hidden with the "
                "spawn-point parent");
        // Each template has one permitted tag, taken from the shared tuning, so renaming a crowd
        // tag there means renaming it in every scene's pool too.
        const std::string& wanted = entry.templ == RunTemplate::CrowdBoom ? tuning.tagHumandBoom
                                    : entry.templ == RunTemplate::CrowdNormal
                                        ? tuning.tagHumandNormal
                                        : tuning.tagObstacle;
        if (e.Field("Tag").present() && entry.tag != wanted)
            e.Field("Tag").Error("expected \"" + wanted + "\", the tag of this template's kind");
        if (!pooled.insert(entry.tag).second)
            e.Field("Tag").Error("expected each tag once: a second entry would never be used");
        e.RejectUnknownKeys({"Tag", "template", "parent", "Count", "IsExtend"});
        out.pool.push_back(entry);
    }
    // The obstacle entry is required by tag, whatever the other entries are.
    if (r.Field("pool").present() && pooled.count(tuning.tagObstacle) == 0)
        r.Field("pool").Error("expected an entry for \"" + tuning.tagObstacle + "\"");
    // Runs after the pool loop because it needs the complete set of pooled tags. listTag got one
    // push per element of kinds, so index i names the same entry in both and the error lands on
    // the right one. The obstacle tag is refused here even though the pool holds it.
    for (size_t i = 0; i < out.listTag.size(); ++i) {
        const std::string& kind = out.listTag[i];
        if (kind == tuning.tagObstacle || pooled.count(kind) == 0)
            kinds[i].Error("expected an enemy kind that the pool has an entry for");
    }
    r.RejectUnknownKeys({"countTurn", "distanceBethweenTurn", "countMaxEnemyInTurn",
                         "startShowEnemy", "startShowObstacle", "listTag", "pool"});
}

}  // namespace content
