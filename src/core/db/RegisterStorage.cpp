/*
 * Defines the out-of-line virtual destructor of the abstract storage interface.
 */
#include "db/RegisterStorage.h"

RegisterStorage::~RegisterStorage() = default;
