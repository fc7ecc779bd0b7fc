// The Spanish wording of what the converter reports (UTF-8 text).
#pragma once

#include <string>

#include "conversion/opening.h"
#include "core/workspace.h"

namespace vialtrex {

// The one warning of the original program, byte for byte.
inline constexpr const char* kNotOziNorCompe = "Este fichero no es de Oziexplorer ni de Compegps";

std::string DescribeFailure(const Failure& failure);
std::string DescribeWarning(const Warning& warning);
std::string DescribeUnreadable(const std::string& path, const std::string& reason);
std::string DescribeFormat(Format format);

}  // namespace vialtrex
