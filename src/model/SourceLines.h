#pragma once
// Source places of code addresses, read from the modules' debug information (libdw): the function
// (demangled, qualified), the source file and the line. Used by the crash and freeze reports, both
// for addresses of this process and for a module offset recorded by an earlier run (a fatal-signal
// report is written with raw offsets and resolved at the next start).
//
// Places found in this process are kept by address, so a failure recorded again from the same
// code costs one search. Any thread; one lock guards the debug-information session and that
// store. Never throws: an address without debug information gives no place (a module and offset
// still, when the address is mapped).

#include <cstdint>
#include <optional>
#include <string>

class SourceLines {
public:
    struct Place {
        std::string module;    // the file the code was loaded from
        uint64_t offset = 0;   // the address less the module's load bias
        std::string function;  // empty when the module has no symbol there
        std::string file;      // empty when the module has no line table
        int line = 0;
    };

    // The place of `address` in this process. `returnAddress`: the address follows a call (a
    // caller's frame), so the call itself, one byte earlier, is looked up. With `wait` false, a
    // look-up under way on another thread gives no place instead of waiting for it (the freeze
    // watchdog must not wait on a lock the frozen thread may hold).
    static std::optional<Place> at(const void* address, bool returnAddress, bool wait = true);
    // The place of `offset` in the module file `path`, as `at` reported it in an earlier run.
    static std::optional<Place> inFile(const std::string& path, uint64_t offset, bool returnAddress);

    // Drops the session of this process (it is rebuilt on the next look-up).
    static void reset();
};
