/*
 * Checks the undo history with steps that write letters into a shared log string. Each LetterStep
 * puts its letter on when it is built, so a step is already done when add receives it. Undo and
 * redo then take the letter off and put it back. The tests compare the log with what the history
 * reports: its step count, its state numbers, and which steps stay when the step bound or the byte
 * bound is passed.
 */
#include "core/undo_history.h"

#include <gtest/gtest.h>

#include <string>

namespace tess::test {
namespace {

// A step that appends its letter to a log when done and takes it off when undone.
class LetterStep : public UndoCommand {
  public:
    // After three adds and two undos the log is "a", so add does not run the step again.
    LetterStep(std::string& log, char letter, std::size_t bytes)
        : log_(log), letter_(letter), bytes_(bytes)
    {
        log_ += letter_;
    }
    void undo() override
    {
        // A step undone out of order fails here: the newest letter in the log must be this step's
        // own letter.
        ASSERT_FALSE(log_.empty());
        ASSERT_EQ(log_.back(), letter_);
        log_.pop_back();
    }
    void redo() override { log_ += letter_; }
    // The byte bound adds up these reported sizes, not real memory.
    std::size_t memoryBytes() const override { return bytes_; }

  private:
    // A reference to the test's string; the log is declared before the history, so it outlives
    // every step the history destroys.
    std::string& log_;
    char letter_;
    std::size_t bytes_;
};

TEST(UndoHistory, UndoRedoAndANewStepDropsTheRedoSteps)
{
    std::string log;
    UndoHistory history;
    EXPECT_FALSE(history.canUndo());
    // On an empty history, undo and redo do nothing and report false.
    EXPECT_FALSE(history.undo());
    EXPECT_FALSE(history.redo());
    for (char c : std::string("abc")) {
        history.add(std::make_unique<LetterStep>(log, c, 1));
    }
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(log, "a");
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(log, "ab");
    // A new step after undo drops "c", which was waiting for redo, leaving a, b and x: three
    // steps.
    history.add(std::make_unique<LetterStep>(log, 'x', 1));
    EXPECT_FALSE(history.canRedo()) << "c is gone";
    EXPECT_EQ(history.stepCount(), 3u);
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(log, "");
}

TEST(UndoHistory, EveryStateHasItsOwnNumberAndComesBackWithIt)
{
    std::string log;
    UndoHistory history;
    const std::uint64_t start = history.state();
    history.add(std::make_unique<LetterStep>(log, 'a', 1));
    const std::uint64_t afterA = history.state();
    EXPECT_NE(afterA, start);
    history.undo();
    // Undo brings back the exact number the state had before the step.
    EXPECT_EQ(history.state(), start);
    history.add(std::make_unique<LetterStep>(log, 'b', 1));
    // A new step gets a fresh number, never the number that "a" had.
    EXPECT_NE(history.state(), afterA) << "another step, another state";
    EXPECT_NE(history.state(), start);
    history.clear();
    EXPECT_FALSE(history.canUndo());
    // After clear nothing can be undone, yet the state number still differs from the starting one.
    EXPECT_NE(history.state(), start);
}

TEST(UndoHistory, TheOldestStepsGoFirstPastEitherBound)
{
    struct Case {
        const char* name;
        std::size_t maxBytes;
        std::size_t maxSteps;
        std::size_t stepBytes;
        std::size_t kept;
    };
    // Five 10-byte steps in each case: a bound of 3 steps keeps c, d and e; 25 bytes keeps two (30
    // would pass it); a 5-byte bound still keeps the newest step alone.
    const Case cases[] = {
        {"steps", 1000, 3, 10, 3},
        {"bytes", 25, 100, 10, 2},
        {"one step over the byte bound stays alone", 5, 100, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        UndoHistory history(c.maxBytes, c.maxSteps);
        for (char letter : std::string("abcde")) {
            history.add(std::make_unique<LetterStep>(log, letter, c.stepBytes));
        }
        EXPECT_EQ(history.stepCount(), c.kept);
        EXPECT_EQ(history.memoryBytes(), c.kept * c.stepBytes);
        while (history.undo()) {
        }
        // Dropped steps cannot be undone, so their letters stay: with 2 kept the log ends as
        // "abc".
        EXPECT_EQ(log, std::string("abcde").substr(0, 5 - c.kept)) << "the newest were undone";
        // A redo followed by an undo must land on the same bottom number.
        const std::uint64_t bottom = history.state();
        history.redo();
        history.undo();
        EXPECT_EQ(history.state(), bottom);
    }
}

} // namespace
} // namespace tess::test
