#pragma once

namespace skerrow {

/// How a pairing attempt failed.
enum class PairedError { rejected, timeout, closed, keychain };

}  // namespace skerrow
