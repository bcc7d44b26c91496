// Every local server these tests start hashes passwords at the library's least cost: the tests run
// many servers at once, and a login that waits behind fifteen others for a 64 MiB hash can miss a
// client's read deadline on a loaded machine. The hashes stay real (salted, then verified).

#include "PasswordHash.h"

namespace {

[[maybe_unused]] const bool cheapHashes = [] {
    localserver::PasswordHash::setCost(localserver::PasswordHash::Cost::Minimum);
    return true;
}();

}  // namespace
