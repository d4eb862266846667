/*
 * Keeps steps in a deque split by the cursor done_ into done and undone, and gives each added step
 * a new state number from a counter that only rises. Adding drops the redo tail, then trims the
 * oldest steps for the bounds, moving baseState_ forward so state() still names the state before
 * the first kept step.
 */
#include "core/undo_history.h"

namespace tess {

void UndoHistory::add(std::unique_ptr<UndoCommand> command)
{
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    const std::size_t bytes = command->memoryBytes();
    steps_.push_back(Step{std::move(command), nextState_++, bytes});
    bytes_ += bytes;
    ++done_;
    // The newest step always stays, even when it alone is over the bound.
    while (steps_.size() > 1 && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        dropOldest();
    }
}

void UndoHistory::dropOldest()
{
    baseState_ = steps_.front().state;
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --done_;
}

bool UndoHistory::undo()
{
    if (!canUndo()) {
        return false;
    }
    --done_;
    steps_[done_].command->undo();
    return true;
}

bool UndoHistory::redo()
{
    if (!canRedo()) {
        return false;
    }
    steps_[done_].command->redo();
    ++done_;
    return true;
}

std::uint64_t UndoHistory::state() const
{
    return done_ == 0 ? baseState_ : steps_[done_ - 1].state;
}

void UndoHistory::clear()
{
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    baseState_ = nextState_++;
}

} // namespace tess
