// The accounts a test runs work as, in a child process: root, the user running the tests, or the
// unprivileged account nobody.
#pragma once

#include <pwd.h>
#include <sys/types.h>

#include <optional>

namespace testsupport {

struct Account {
  uid_t uid;
  gid_t gid;
};

// The unprivileged account nobody, where the system has one.
[[nodiscard]] inline std::optional<Account> Nobody() {
  const passwd* entry = ::getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return Account{entry->pw_uid, entry->pw_gid};
}

}  // namespace testsupport
