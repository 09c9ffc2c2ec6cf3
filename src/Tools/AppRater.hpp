#pragma once
/// The rating prompt. This product never invites a rating: the prompt never has an
/// invitation pending and keeps nothing in the configuration.

namespace vyra {

class AppRater {
public:
    /// Whether an invitation to rate is waiting to be shown (never).
    bool hasPendingInvitation() const { return false; }
};

} // namespace vyra
