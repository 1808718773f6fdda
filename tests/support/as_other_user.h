#pragma once

#include <functional>
#include <optional>

// Runs body where file permissions bind: directly for an ordinary user; for the superuser, whom
// permissions do not bind, in a child process that has become the user nobody (65534), whose
// answer it returns. body must not use test assertions (they would happen in the child) and
// should touch only files that user may reach. nullopt when the child cannot be made or cannot
// change its user: the test should then be skipped.
std::optional<bool> RunWherePermissionsBind(const std::function<bool()>& body);
