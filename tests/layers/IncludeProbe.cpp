// Compiled by the layer tests with one layer's include path and QT_PROBE_HEADER naming a header
// of some layer: it compiles exactly when that layer may use the header's layer.
#include QT_PROBE_HEADER
