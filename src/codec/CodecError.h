#pragma once
// The typed failures of the wire-level codec. Every reader of outside data (server messages,
// records, packs) throws one of these instead of reading past its input or producing garbage, so
// the handler that started the read can catch it, log it and go on. Shared by every thread.

#include <stdexcept>

namespace codec {

class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The input ended before the value being read was complete (Java's EOFException).
class EndOfStream : public CodecError {
public:
    using CodecError::CodecError;
};

// A byte sequence that is not valid (modified) UTF-8, or text that cannot be encoded.
class MalformedText : public CodecError {
public:
    using CodecError::CodecError;
};

// A string whose modified UTF-8 form exceeds the 65535 bytes a 16-bit length can announce.
class TextTooLong : public CodecError {
public:
    using CodecError::CodecError;
};

// The underlying byte stream failed (a socket error, a closed stream).
class IOError : public CodecError {
public:
    using CodecError::CodecError;
};

}  // namespace codec
