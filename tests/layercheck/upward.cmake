# Two layers for the include check's own test: low includes a header of high, above it.
set(ROOTS "${CMAKE_CURRENT_LIST_DIR}/tree")
set(LAYERS "low;high")
set(LAYER_low_SOURCES "${CMAKE_CURRENT_LIST_DIR}/tree/low/Low.h;${CMAKE_CURRENT_LIST_DIR}/tree/low/Base.h")
set(LAYER_low_USES "")
set(LAYER_high_SOURCES "${CMAKE_CURRENT_LIST_DIR}/tree/high/High.h")
set(LAYER_high_USES "low")
