// The conversion paths behind CodeIndex: each counts the converted size and
// writes the conversion the same way, byte for byte. Internal to the core.
#pragma once

#include "ConvertTables.h"

#include <cstddef>
#include <string_view>

// The vector paths are written for x86-64, where SSE2 is always there.
#if defined(__x86_64__)
#define SORVINTA_X86_PATHS 1
#else
#define SORVINTA_X86_PATHS 0
#endif

namespace sorvinta::detail {

// Both functions of a path; convertInto may write up to 8 bytes past the end.
std::size_t ScalarConvertedSize(const ConvertTables& tables, std::string_view bytes);
char* ScalarConvertInto(const ConvertTables& tables, std::string_view bytes, char* dst);

#if SORVINTA_X86_PATHS
std::size_t Sse2ConvertedSize(const ConvertTables& tables, std::string_view bytes);
char* Sse2ConvertInto(const ConvertTables& tables, std::string_view bytes, char* dst);

bool CpuHasAvx2();
// Only to be called where CpuHasAvx2().
std::size_t Avx2ConvertedSize(const ConvertTables& tables, std::string_view bytes);
char* Avx2ConvertInto(const ConvertTables& tables, std::string_view bytes, char* dst);
#endif

} // namespace sorvinta::detail
