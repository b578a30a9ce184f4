// Large, realistic passbook statements for the benchmarks, made up from a seed.
#pragma once

#include <cstddef>
#include <string>

// The bytes (code page 932, CR LF line ends) of a statement of `rows` records that the loader
// accepts: header block for the whole period, then records from 2000/01/01 on, some days with
// several rows, balances that always add up. The same rows and seed give the same bytes.
std::string generateStatement(std::size_t rows, unsigned seed);

// As above, with the records starting on `firstDate` (yyyymmdd).
std::string generateStatement(std::size_t rows, unsigned seed, int firstDate);
