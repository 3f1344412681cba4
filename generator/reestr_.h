#pragma once
// The generator's two settings kept in HKEY_LOCAL_MACHINE\SOFTWARE\orvenda5\INF:
// the print gain "pecats" (REG_BINARY, 8 bytes: an IEEE 754 double, little-endian;
// default 1.0) and the integer "zadan" (REG_DWORD; default 2), which is only carried
// from run to run.
//
// A Treestr_ object names one value. Each of its operations makes its own registry
// accessor and releases it when done. Where keys cannot be opened for writing, every
// operation quietly does nothing; a value of the wrong type or size, or a write
// refused on an open key, throws registry::RegistryError.

#include <cstdint>
#include <string>

namespace orv::reestr_ {

class Treestr_ {
public:
    // Create: FullKey is rootPath followed by subKey.
    Treestr_(std::string rootPath, std::string subKey, std::string valueName);

    std::string RootPath;  // below HKEY_LOCAL_MACHINE, with leading and trailing "\"
    std::string SubKey;
    std::string FullKey;
    std::string ValueName;
};

// "zadan": a REG_DWORD.
class Treestr_integer : public Treestr_ {
public:
    using Treestr_::Treestr_;
    // Leaves `v` as it was when the key does not open.
    void ReadValue(std::int32_t& v) const;
    // Creates the key when missing, then stores `v`.
    void WriteValue(std::int32_t v) const;
    // As WriteValue, but a value already stored is kept.
    void WriteDefault(std::int32_t v) const;
};

// "pecats": a double in an 8-byte REG_BINARY; held as long double, stored rounded.
class Treestr_float : public Treestr_ {
public:
    using Treestr_::Treestr_;
    void ReadValue(long double& v) const;
    void WriteValue(long double v) const;
    void WriteDefault(long double v) const;
};

// Zero until the module start reads them.
extern long double PrintGain;
extern std::int32_t ZadanValue;

long double GetPrintGain();
// Stores x in PrintGain, then writes it to the registry at once.
void SetPrintGain(long double x);

// Module start and end code, listed in this order: print gain, then "zadan".
void StartPrintGain();   // default 1.0 written when missing, then read
void FinishPrintGain();  // PrintGain written
void StartZadan();       // default 2 written when missing, then read
void FinishZadan();      // ZadanValue written

}  // namespace orv::reestr_
