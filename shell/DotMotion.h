#pragma once

namespace orvana {

/// The address bar's two dots: where each is (its left edge in twips) and which way it goes.
/// A tick moves each moving dot 70 twips; a dot turns once past 7500 or below 3000.
struct DotMotion
{
    double left[2] = {3000, 7500};
    bool movingRight[2] = {true, false};
    bool moving = false; // the dots may move at all

    /// One tick for one dot. Returns whether it moved (it may turn without moving).
    static bool step(double &left, bool &movingRight, bool moving)
    {
        if (left > 7500)
            movingRight = false;
        if (left < 3000)
            movingRight = true;
        if (!moving)
            return false;
        left += movingRight ? 70 : -70;
        return true;
    }

    /// One tick for both dots, the first one first.
    void tick()
    {
        for (int i = 0; i < 2; ++i)
            step(left[i], movingRight[i], moving);
    }

    bool operator==(const DotMotion &) const = default;
};

} // namespace orvana
