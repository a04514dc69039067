#pragma once

// The running moves of a scene, at most one per moved object: shared by the
// sprite and the mesh scenes. An animation has start, duration, target(),
// evaluate(clock) and finish() (which gives the object its end pose).

#include <memory>
#include <vector>

// Appends the animation; one of the same object already listed goes first
// (the last entry takes its place).
template <class Animation>
void replaceAnimation(std::vector<std::unique_ptr<Animation>>& list, std::unique_ptr<Animation> animation) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->target() == animation->target()) {
            list[i] = std::move(list.back());
            list.pop_back();
            break;
        }
    list.push_back(std::move(animation));
}

// Evaluates every running animation at the clock; an ended one finishes and
// leaves, and the last entry, moved into its place, is evaluated in the same step.
template <class Animation>
void advanceAnimations(std::vector<std::unique_ptr<Animation>>& list, float clock) {
    for (size_t i = 0; i < list.size();) {
        Animation& a = *list[i];
        if (a.start + a.duration > clock) {
            a.evaluate(clock);
            ++i;
        } else {
            a.finish();
            list[i] = std::move(list.back());
            list.pop_back();
        }
    }
}
