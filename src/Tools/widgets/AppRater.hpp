#pragma once
/// The rating prompt. Start-up makes one and the home screen asks it, each time it builds its
/// home page, whether an invitation to rate the game is due. None ever is: the game asks for
/// no rating, and the prompt keeps nothing in the configuration.

namespace vyra {

class AppRater {
public:
    /// Whether an invitation should be shown now: never.
    bool hasPendingInvitation() const { return false; }
    /// The home page's question at each build of its page; counted, and nothing is due.
    bool askPending()
    {
        ++vAsked;
        return hasPendingInvitation();
    }
    int vAsked = 0;
};

} // namespace vyra
