// Tuning of the local ad network, from the command line's `--ads` text:
//   fill=F,latency=S,duration=S,fail_display=F
// Every key is optional and each may appear once; spaces around items are allowed; keys not
// given keep their value (the defaults below for a fresh AdOptions).
//   fill          chance that a load gets an ad, 0..1            (default 1)
//   latency       seconds a load (and a banner load) takes, 0..600 (default 0.5); a load
//                 slower than LocalAdNetwork's timeout fails with Timeout instead
//   duration      seconds a full-screen ad stays on screen, 0..600 (default 3)
//   fail_display  chance that showing a loaded ad fails, 0..1    (default 0)
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AdOptions {
    float fill = 1.0f;
    float latency = 0.5f;
    float duration = 3.0f;
    float failDisplay = 0.0f;

    // False with a one-line reason in *error (naming the item) for an unknown key, a
    // missing value, a bad number, a value out of range, a repeated key or an empty item;
    // *out is untouched then.
    static bool Parse(std::string_view text, AdOptions* out, std::string* error);
    // "fill=1,latency=0.5,duration=3,fail_display=0": parses back to the same options.
    std::string ToString() const;

    friend bool operator==(const AdOptions&, const AdOptions&) = default;
};

}  // namespace engine
