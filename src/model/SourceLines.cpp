/*
 * Turns a code address into its module, function, file and line with libdwfl, for the running
 * process or for a module file on disk. Both entry points end in placeIn, which fills a Place and
 * asks functionAt for the name. The live path looks in the store of earlier answers first, then in
 * a session opened on the first miss and reused until reset or until an address falls outside its
 * modules. The file path opens a session of its own for one call, so it takes no lock. Both turn
 * exceptions into an empty result.
 */
#include "model/SourceLines.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex mutex;
Dwfl* self = nullptr;  // the session of this process, guarded by `mutex`
// Places already found in this process, by looked-up address (a failure recorded again and again
// from the same code costs one search); emptied when it grows past a few thousand entries.
std::unordered_map<Dwarf_Addr, std::optional<SourceLines::Place>> found;
constexpr size_t FOUND_MAX = 4096;

// While this stays null, libdwfl searches its default debug-information directories.
char* debugPath = nullptr;
const Dwfl_Callbacks procCallbacks = {
    dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &debugPath,
};
const Dwfl_Callbacks offlineCallbacks = {
    dwfl_build_id_find_elf, dwfl_standard_find_debuginfo, dwfl_offline_section_address, &debugPath,
};

Dwfl* openSelf() {
    Dwfl* dwfl = dwfl_begin(&procCallbacks);
    if (dwfl == nullptr) return nullptr;
    // Modules can be looked up only after the report is ended. On failure the session is freed and
    // null returned, so a later look-up can try again.
    if (dwfl_linux_proc_report(dwfl, getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
        dwfl_end(dwfl);
        return nullptr;
    }
    return dwfl;
}

std::string demangle(const char* name) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free. A name it rejects, such as "main",
    // comes back unchanged.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// The innermost function around `address` (an inlined one included), by its linkage name; the
// symbol table's name when the module has no debug information there.
std::string functionAt(Dwfl_Module* module, Dwarf_Addr address) {
    Dwarf_Addr bias = 0;
    if (Dwarf_Die* cu = dwfl_module_addrdie(module, address, &bias)) {
        Dwarf_Die* scopes = nullptr;
        // The debug entries use the file's own addresses, so the bias comes off first. Scopes are
        // listed innermost first, which is why the loop may stop at the first name; lexical blocks
        // are passed over.
        const int n = dwarf_getscopes(cu, address - bias, &scopes);
        std::string name;
        for (int i = 0; i < n && name.empty(); ++i) {
            const int tag = dwarf_tag(&scopes[i]);
            if (tag != DW_TAG_subprogram && tag != DW_TAG_inlined_subroutine) continue;
            Dwarf_Attribute attr;
            // The integrating look-up follows references to the abstract or declared entry, where
            // an inlined copy or an out-of-class definition keeps its name.
            if (dwarf_attr_integrate(&scopes[i], DW_AT_linkage_name, &attr) != nullptr ||
                dwarf_attr_integrate(&scopes[i], DW_AT_MIPS_linkage_name, &attr) != nullptr) {
                if (const char* s = dwarf_formstring(&attr)) name = demangle(s);
            } else if (const char* s = dwarf_diename(&scopes[i])) {
                name = s;  // an unmangled function (C linkage or main)
            }
        }
        std::free(scopes);
        if (!name.empty()) return name;
    }
    const char* symbol = dwfl_module_addrname(module, address);
    return symbol != nullptr ? demangle(symbol) : std::string();
}

std::optional<SourceLines::Place> placeIn(Dwfl_Module* module, Dwarf_Addr address) {
    if (module == nullptr) return std::nullopt;
    SourceLines::Place place;
    Dwarf_Addr start = 0;
    const char* name = dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr);
    place.module = name != nullptr ? name : "?";
    Dwarf_Addr bias = 0;
    // The offset does not depend on where the module was loaded: 0x7f0000001234 with bias
    // 0x7f0000000000 gives 0x1234. That lets inFile resolve it in another run.
    if (dwfl_module_getelf(module, &bias) != nullptr) place.offset = address - bias;
    place.function = functionAt(module, address);
    if (Dwfl_Line* line = dwfl_module_getsrc(module, address)) {
        int lineNo = 0;
        if (const char* file = dwfl_lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr)) {
            place.file = file;
            place.line = lineNo;
        }
    }
    return place;
}

}  // namespace

std::optional<SourceLines::Place> SourceLines::at(const void* address, bool returnAddress, bool wait) {
    try {
        std::unique_lock lock(mutex, std::defer_lock);
        if (wait) {
            lock.lock();
        } else if (!lock.try_lock()) {
            return std::nullopt;
        }
        // A return address may already belong to the next line or even the next function. The
        // store is keyed by the adjusted address, so its entries hold the offset before the 1 is
        // added back.
        const auto where = Dwarf_Addr(reinterpret_cast<uintptr_t>(address)) - (returnAddress ? 1 : 0);
        if (const auto known = found.find(where); known != found.end()) {
            std::optional<Place> place = known->second;
            if (place && returnAddress) place->offset += 1;
            return place;
        }
        if (self == nullptr) self = openSelf();
        if (self == nullptr) return std::nullopt;
        Dwfl_Module* module = dwfl_addrmodule(self, where);
        if (module == nullptr) {
            // A module loaded after the session began: report the process again.
            dwfl_end(self);
            self = openSelf();
            if (self == nullptr) return std::nullopt;
            module = dwfl_addrmodule(self, where);
        }
        // An address still in no module gives an empty place, which is stored too, so asking again
        // does not rebuild the session.
        std::optional<Place> place = placeIn(module, where);
        if (found.size() >= FOUND_MAX) found.clear();
        found.emplace(where, place);
        // Offsets name the address itself, as a report of this run would have recorded it.
        if (place && returnAddress) place->offset += 1;
        return place;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<SourceLines::Place> SourceLines::inFile(const std::string& path, uint64_t offset, bool returnAddress) {
    try {
        std::unique_ptr<Dwfl, void (*)(Dwfl*)> dwfl(dwfl_begin(&offlineCallbacks), dwfl_end);
        if (!dwfl) return std::nullopt;
        // With -1 as descriptor, libdwfl opens the path itself.
        Dwfl_Module* module = dwfl_report_offline(dwfl.get(), path.c_str(), path.c_str(), -1);
        if (module == nullptr || dwfl_report_end(dwfl.get(), nullptr, nullptr) != 0) return std::nullopt;
        Dwarf_Addr bias = 0;
        if (dwfl_module_getelf(module, &bias) == nullptr) return std::nullopt;
        // libdwfl picks its own base for an offline module, so the recorded offset is moved by
        // that bias before the search.
        std::optional<Place> place = placeIn(module, bias + offset - (returnAddress ? 1 : 0));
        if (place) {
            // The caller gets back the offset it passed, without the step back for a return
            // address.
            place->module = path;
            place->offset = offset;
        }
        return place;
    } catch (...) {
        return std::nullopt;
    }
}

// The store goes together with the session, since its answers came from that session's module
// list.
void SourceLines::reset() {
    std::lock_guard lock(mutex);
    if (self != nullptr) dwfl_end(self);
    self = nullptr;
    found.clear();
}
