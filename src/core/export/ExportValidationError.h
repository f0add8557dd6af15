#pragma once
// A fault in the data of the orders being exported (as opposed to a fault of the file system or
// of the program); the message names the order and the fault.
#include "core/ZornikError.h"

class ExportValidationError : public ZornikError {
public:
    using ZornikError::ZornikError;
};
