// fileBytes.h -- test helper: the whole contents of a file, read as bytes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

/// Every byte of the file ("" when it cannot be opened).
inline std::string readFileBytes(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
