/*
 * Checks the case-blind comparison of names first, then the queue that refuses duplicates by it.
 * Most queue cases are rows of a table: a queue is filled, one path or a directory's names are
 * added, and both the number appended and the whole list are compared. The remaining tests cover
 * what removal, the length limit and an observer add to this.
 */
#include "FileQueue.h"
#include "CaseFold.h"

#include "TestSupport.h"

#include <gmock/gmock.h>

using namespace sorvinta;
using ::testing::ElementsAre;

TEST(EqualIgnoringCase, FoldsLatinGreekAndCyrillicLetters) {
    // Folding goes letter by letter and never changes the length, so "ß" is not "ss", and accents
    // count. "×" and "÷" lie as far apart in Unicode as "À" and "à" do, 32 places, but are no
    // letters and must stay different. The last row is the encoded surrogate U+DCE0, whose low
    // byte is E0; it must not equal the bare byte.
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"ABC.WML", "abc.wml", true},
        {"ÀÉÎÕÜÞ", "àéîõüþ", true},
        {"ĀĹŸŽ", "āĺÿž", true},
        {"ΣΊΏ", "σίώ", true},
        {"ς", "Σ", true},
        {"ПИСЬМО", "письмо", true},
        {"ЁЂЄІЇЈЉЊЋЎЏ", "ёђєіїјљњћўџ", true},
        {"ҐѢӁӀ", "ґѣӂӏ", true},
        {"µ", "μ", true},
        {"е", "ё", false},
        {"и", "й", false},
        {"×", "÷", false},
        {"ß", "ss", false},
        {"ı", "i", false},
        {"a", "a ", false},
        // Bytes outside valid UTF-8 equal only themselves, whatever they would
        // read as in another encoding.
        {"\xE0", "\xE0", true},
        {"\xE0", "\xC0", false},
        {"\xD0", "\xD0\x90", false},
        {"\xE0", "\xED\xB3\xA0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

namespace {

// Adds one path, or all names of a directory when names is given.
struct QueueCase {
    const char* what;
    std::vector<std::string> queued;
    // A full path when addAll is false, otherwise the directory that is put before each of the
    // names.
    std::string pathOrDirectory;
    // Read only when addAll is true.
    std::vector<std::string> names;
    bool addAll;
    std::size_t appended;
    // The whole queue in order, so a row also shows that a refused path leaves the first spelling
    // in place.
    std::vector<std::string> after;
};

} // namespace

TEST(FileQueue, AddsOnlyPathsNotQueuedIgnoringCase) {
    // For example, with "/d/B" queued, adding a, b and c from "/d" appends two: "/d/b" equals the
    // queued entry. Names are also compared with those appended earlier in the same call, so "я"
    // after "Я" is refused. The root gives "//x.wml" because a separator is put in even after a
    // slash.
    const QueueCase cases[] = {
        {"the same path again", {"/t/a.wml"}, "/t/a.wml", {}, false, 0, {"/t/a.wml"}},
        {"Latin letters of another case", {"/t/a.wml"}, "/T/A.WML", {}, false, 0, {"/t/a.wml"}},
        {"Cyrillic letters of another case",
         {"/тексты/ёжик.wml"},
         "/ТЕКСТЫ/ЁЖИК.WML",
         {},
         false,
         0,
         {"/тексты/ёжик.wml"}},
        {"another letter", {"/t/е.wml"}, "/t/ё.wml", {}, false, 1, {"/t/е.wml", "/t/ё.wml"}},
        {"the same name in two directories",
         {"/a/x.wml"},
         "/b/x.wml",
         {},
         false,
         1,
         {"/a/x.wml", "/b/x.wml"}},
        {"a file of the root", {}, "/", {"x.wml"}, true, 1, {"//x.wml"}},
        {"add all in list order after the queued ones",
         {"/q/z"},
         "/d",
         {"a", "b", "c"},
         true,
         3,
         {"/q/z", "/d/a", "/d/b", "/d/c"}},
        {"add all with some queued",
         {"/d/B"},
         "/d",
         {"a", "b", "c"},
         true,
         2,
         {"/d/B", "/d/a", "/d/c"}},
        {"add all twice", {"/d/a", "/d/b"}, "/d", {"a", "b"}, true, 0, {"/d/a", "/d/b"}},
        {"add all meets its own additions", {}, "/d", {"Я", "я"}, true, 1, {"/d/Я"}},
        {"add all of no files", {"/d/a"}, "/d", {}, true, 0, {"/d/a"}},
    };
    for (const auto& c : cases) {
        FileQueue queue;
        for (const auto& path : c.queued)
            queue.add(path);
        // The bool from add becomes 1 or 0 so that both ways of adding share one expected count.
        const std::size_t appended = c.addAll ? queue.addAll(c.pathOrDirectory, c.names)
                                              : (queue.add(c.pathOrDirectory) ? 1 : 0);
        EXPECT_EQ(appended, c.appended) << c.what;
        EXPECT_EQ(queue.entries(), c.after) << c.what;
    }
}

TEST(FileQueue, RemovedEntriesCanBeAddedAgain) {
    FileQueue queue;
    queue.addAll("/d", {"a", "b", "c", "d"});
    queue.removeAt(1);
    EXPECT_THAT(queue.entries(), ElementsAre("/d/a", "/d/c", "/d/d"));
    queue.removeHead();
    EXPECT_EQ(queue.head(), "/d/c");
    // A removed path must also be forgotten by the duplicate check, whichever way it went: b left
    // through removeAt, a through removeHead. The other case of the letters shows that the folded
    // form is gone too.
    EXPECT_TRUE(queue.add("/D/B"));
    EXPECT_TRUE(queue.add("/D/A"));
    EXPECT_FALSE(queue.add("/d/c"));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.add("/d/c"));
    EXPECT_THAT(queue.entries(), ElementsAre("/d/c"));
}

TEST(FileQueue, RefusesAnEntryOverTheLimit) {
    FileQueue queue;
    // The limit is inclusive: exactly MaxEntryLength bytes are accepted, one more is refused.
    const std::string longest(FileQueue::MaxEntryLength, 'x');
    EXPECT_TRUE(queue.add(longest));
    EXPECT_THROW_MSG(queue.add(longest + "y"), "Unable to insert a line");
    // Add all keeps what it appended before the refused name and stops there.
    const std::string name(FileQueue::MaxEntryLength, 'n');
    // The name alone would fit, but the limit applies to the joined path, and "/d/" makes it three
    // bytes too long.
    EXPECT_THROW_MSG(queue.addAll("/d", {"a", name, "c"}), "Unable to insert a line");
    EXPECT_THAT(queue.entries(), ElementsAre(longest, "/d/a"));
}

TEST(FileQueue, TellsItsObserverOfEveryChange) {
    struct Recorder : FileQueueObserver {
        std::vector<std::string> calls;
        void entryAppended(const std::string& path) override { calls.push_back("+" + path); }
        void entryRemoved(std::size_t index) override {
            calls.push_back("-" + std::to_string(index));
        }
        void entriesCleared() override { calls.push_back("clear"); }
    } recorder;
    FileQueue queue;
    // The queue gets a pointer to the recorder, which is declared first and so outlives the queue.
    queue.setObserver(&recorder);
    // "A" repeats "a", so it is not appended and the observer hears nothing of it.
    queue.addAll("/d", {"a", "b", "A"});
    queue.removeAt(1);
    queue.removeHead();
    // Both entries are already gone here, yet clearing an empty queue is still reported. The
    // head's removal above is told as index 0.
    queue.clear();
    EXPECT_THAT(recorder.calls, ElementsAre("+/d/a", "+/d/b", "-1", "-0", "clear"));
}
