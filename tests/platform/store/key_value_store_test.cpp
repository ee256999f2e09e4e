// The KeyValueStore contract, run over every backend. The SQLite backend is also checked after a
// reopen, so the file and the mirror must agree.
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/store/memory_key_value_store.h"
#include "platform/store/sqlite_key_value_store.h"
#include "platform/store/store_test_support.h"

namespace engine {
namespace {

// Anything set is lost with the store object, so kPersists is false and Check skips its reopening
// half for this backend.
struct MemoryBackend {
    std::unique_ptr<KeyValueStore> Open() { return std::make_unique<MemoryKeyValueStore>(); }
    static constexpr bool kPersists = false;
};

// The folder belongs to the backend, not to the store, so save.db outlives each store that Open
// returns and a second Open finds what the first one wrote.
struct SqliteBackend {
    test::ScratchDir dir{::testing::TempDir()};
    std::unique_ptr<KeyValueStore> Open() {
        auto store = std::make_unique<SqliteKeyValueStore>(dir.File("save.db"));
        // A store that fell back to memory would still pass the checks before the reopen, so the
        // fallback is caught here, where its cause is clear.
        EXPECT_TRUE(store->persistent());
        return store;
    }
    static constexpr bool kPersists = true;
};

template <typename Backend>
class KeyValueStoreContract : public ::testing::Test {
  protected:
    KeyValueStore& store() { return *store_; }

    // Runs the checks on the open store, then (for a file backend) again on a reopened one.
    void Check(const std::function<void(const KeyValueStore&)>& checks) {
        {
            SCOPED_TRACE("open store");
            checks(*store_);
        }
        if constexpr (Backend::kPersists) {
            // The old store must be gone before the next Open. Assigning alone would run Open
            // first and destroy the old store afterwards, leaving two stores on one file for a
            // moment.
            store_.reset();
            store_ = backend_.Open();
            SCOPED_TRACE("after reopening");
            checks(*store_);
        }
    }

  private:
    // Order matters: store_ is initialized by calling backend_.Open(), so backend_ has to be
    // declared first. Destruction runs the other way, which closes the store before its scratch
    // folder goes.
    Backend backend_;
    std::unique_ptr<KeyValueStore> store_ = backend_.Open();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// GoogleTest asks GetName for each type's label in the test name. Whatever is not MemoryBackend is
// labelled "Sqlite", so a third backend needs a branch of its own.
class BackendNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(KeyValueStoreContract, Backends, BackendNames);

TYPED_TEST(KeyValueStoreContract, MissingKeysGiveTheDefault) {
    this->store().SetInt("present", 1);
    this->Check([](const KeyValueStore& s) {
        EXPECT_FALSE(s.HasKey("absent"));
        EXPECT_EQ(s.GetInt("absent"), 0);
        EXPECT_EQ(s.GetInt("absent", -7), -7);
        EXPECT_EQ(s.GetString("absent"), "");
        EXPECT_EQ(s.GetString("absent", "fallback"), "fallback");
        EXPECT_TRUE(s.HasKey("present"));
    });
}

TYPED_TEST(KeyValueStoreContract, KeepsEveryIntAndStringExactly) {
    // The explicit length is needed: built from the literal alone, the string would end at the
    // first zero byte and hold just "a".
    const std::string nul_key("a\0b", 3);
    // Four bytes, the last zero included, so a value cut at either zero fails the comparison.
    const std::string nul_value("x\0y\0", 4);
    const std::string long_value(100000, 'q');
    // The empty key is legal and distinct, and the key made of SQL text fails if a key is ever
    // pasted into a statement instead of bound to it.
    const struct {
        std::string key;
        int32_t value;
    } ints[] = {
        {"zero", 0},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"", -1},
        {"'); DROP TABLE kv; --", 42},
        {nul_key, 7},
    };
    const struct {
        std::string key, value;
    } strings[] = {
        {"empty", ""},
        {"plain", "hello"},
        {"unicode \xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\xAF"},
        {"quotes", "it's \"quoted\"; DELETE FROM kv;"},
        {"zeros", nul_value},
        {"long", long_value},
    };
    for (const auto& c : ints)
        this->store().SetInt(c.key, c.value);
    for (const auto& c : strings)
        this->store().SetString(c.key, c.value);

    this->Check([&](const KeyValueStore& s) {
        for (const auto& c : ints) {
            EXPECT_TRUE(s.HasKey(c.key)) << c.key;
            // 99 is not among the stored numbers, so a lost key cannot pass by returning the
            // default. "default" plays the same part for the strings below.
            EXPECT_EQ(s.GetInt(c.key, 99), c.value) << c.key;
        }
        for (const auto& c : strings) {
            EXPECT_TRUE(s.HasKey(c.key)) << c.key;
            EXPECT_EQ(s.GetString(c.key, "default"), c.value) << c.key;
        }
        // Keys differing only after a zero byte are distinct.
        EXPECT_FALSE(s.HasKey(std::string("a\0c", 3)));
        // "a" is what nul_key would become if it were cut at its zero byte.
        EXPECT_FALSE(s.HasKey("a"));
    });
}

TYPED_TEST(KeyValueStoreContract, ASetReplacesTheValueAndItsKind) {
    KeyValueStore& s = this->store();
    // Covers both replacements in a row: 1 by 2 within the same kind, then 2 by text.
    s.SetInt("int then string", 1);
    s.SetInt("int then string", 2);
    s.SetString("int then string", "now text");
    s.SetString("string then int", "text");
    s.SetInt("string then int", 3);
    s.SetString("string twice", "first");
    s.SetString("string twice", "second");

    this->Check([](const KeyValueStore& s) {
        EXPECT_EQ(s.GetString("int then string"), "now text");
        // Asking for the other kind gives the caller's default; the text is not converted.
        EXPECT_EQ(s.GetInt("int then string", -5), -5);
        EXPECT_EQ(s.GetInt("string then int"), 3);
        EXPECT_EQ(s.GetString("string then int", "d"), "d");
        EXPECT_EQ(s.GetString("string twice"), "second");
    });
}

TYPED_TEST(KeyValueStoreContract, DeleteKeyRemovesThatKeyOnly) {
    KeyValueStore& s = this->store();
    s.SetInt("a", 1);
    s.SetString("b", "two");
    s.SetInt("c", 3);
    s.DeleteKey("a");
    s.DeleteKey("b");
    // Deleting a key that was never set must change nothing and must not fail.
    s.DeleteKey("never set");

    this->Check([](const KeyValueStore& s) {
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_EQ(s.GetInt("a", -1), -1);
        EXPECT_FALSE(s.HasKey("b"));
        EXPECT_EQ(s.GetString("b", "gone"), "gone");
        EXPECT_EQ(s.GetInt("c"), 3);
    });
}

TYPED_TEST(KeyValueStoreContract, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    KeyValueStore& s = this->store();
    for (int i = 0; i < 20; ++i)
        s.SetInt("k" + std::to_string(i), i);
    s.SetString("name", "x");
    s.DeleteAll();
    // Set after the wipe, so on the reopened file this also shows that the two changes were stored
    // in the order they were made.
    s.SetInt("after", 5);

    this->Check([](const KeyValueStore& s) {
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(s.HasKey("k" + std::to_string(i))) << i;
        EXPECT_FALSE(s.HasKey("name"));
        EXPECT_EQ(s.GetInt("after"), 5);
    });
}

}  // namespace
}  // namespace engine
