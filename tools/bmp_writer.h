#pragma once

// Writes the 24-bit BMP files the program reads, and the little-endian
// words that BMP and ICO headers are made of.

#include <cstdint>
#include <string>
#include <vector>

void PutU16(std::vector<uint8_t>& Out, uint32_t v);
void PutU32(std::vector<uint8_t>& Out, uint32_t v);

// 24-bit, uncompressed, bottom-up, no colour table, from RGB rows
// bottom-up; the width must be a multiple of 4 so the rows need no fill
// bytes. False, said on stderr, when the file cannot be written.
bool WriteBmp(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb);
