#pragma once
// Server lists of records: each record is a new T that `fill` reads from the payload, field by
// field. A list runs either to the end of the payload or for a count the server sent first (a
// negative count fails the message). Render thread, inside the message handlers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/CodecError.h"
#include "codec/DataInputStream.h"

namespace recordlist {

template <class T, class Fill>
std::vector<std::shared_ptr<T>> toEnd(codec::DataInputStream& in, Fill&& fill) {
    std::vector<std::shared_ptr<T>> list;
    while (in.available() > 0) {
        auto record = std::make_shared<T>();
        fill(*record);
        list.push_back(std::move(record));
    }
    return list;
}

template <class T, class Fill>
std::vector<std::shared_ptr<T>> counted(int32_t n, const char* what, Fill&& fill) {
    if (n < 0) throw codec::CodecError(std::string("negative count: ") + what);
    std::vector<std::shared_ptr<T>> list;
    for (int32_t i = 0; i < n; ++i) {
        auto record = std::make_shared<T>();
        fill(*record);
        list.push_back(std::move(record));
    }
    return list;
}

}  // namespace recordlist
