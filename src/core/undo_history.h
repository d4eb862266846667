#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace tess {

// One step of the history: it knows how to take itself back and do itself again, and what it
// costs to keep.
class UndoCommand {
  public:
    virtual ~UndoCommand() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual std::size_t memoryBytes() const = 0;
};

// The steps done and undone, oldest first. It knows nothing of what the steps change. Every state
// the history passes through has a number, so a document can tell whether it is back at the state
// it was saved at.
class UndoHistory {
  public:
    static constexpr std::size_t defaultMaxBytes = std::size_t{64} << 20;
    static constexpr std::size_t defaultMaxSteps = 10000;

    explicit UndoHistory(std::size_t maxBytes = defaultMaxBytes,
                         std::size_t maxSteps = defaultMaxSteps)
        : maxBytes_(maxBytes), maxSteps_(maxSteps)
    {
    }
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Takes a step that has been done already. The steps undone before it can no longer be
    // redone; the oldest steps go while the history is over its bounds.
    void add(std::unique_ptr<UndoCommand> command);
    // False, doing nothing, when there is nothing to undo (or redo).
    bool undo();
    bool redo();
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    // The number of the state the history is in now; no two states share one.
    std::uint64_t state() const;
    // Forgets every step; the state becomes a new one.
    void clear();

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t memoryBytes() const { return bytes_; }

  private:
    struct Step {
        std::unique_ptr<UndoCommand> command;
        std::uint64_t state; // the state the step leads to
        std::size_t bytes;
    };
    void dropOldest();

    std::deque<Step> steps_;
    std::size_t done_ = 0; // steps_[0 .. done_) are done
    std::size_t bytes_ = 0;
    std::uint64_t baseState_ = 0; // the state before the oldest kept step
    std::uint64_t nextState_ = 1;
    std::size_t maxBytes_;
    std::size_t maxSteps_;
};

} // namespace tess
