/*
 * Holds two settings in global variables and mirrors them in the registry. Each start function
 * makes a holder naming the value, writes the default if none is stored and reads the result into
 * its variable; the finish functions write the variables back. Writes pass through writeInto,
 * which creates missing keys, while reads open the full key directly and create nothing.
 */
#include "reestr_.h"

#include <functional>
#include <memory>
#include <utility>

#include "platform/registry/registry.h"

namespace orv::reestr_ {
namespace {

using registry::Registry;

// The trailing backslash is required, since FullKey is formed by plain joining.
constexpr const char* kRootPath = "\\SOFTWARE\\orvenda5\\";
constexpr const char* kSubKey = "INF";

// Opens the value's key for writing, creating it when missing, and hands the accessor
// to `write`; with `keepStored` a value already there is left alone. Nothing happens
// when the key cannot be opened for writing.
void writeInto(const Treestr_& holder, bool keepStored,
               const std::function<void(Registry&)>& write) {
    Registry registry;
    if (!registry.OpenKey(holder.RootPath, true))
        return;
    if (!registry.KeyExists(holder.SubKey))
        registry.OpenKey(holder.SubKey, true);
    // The full key is opened by its whole path whether the subkey was there or has just been
    // created, so the check for a stored value and the write concern the same key.
    if (registry.OpenKey(holder.FullKey, false) &&
        !(keepStored && registry.ValueExists(holder.ValueName))) {
        write(registry);
    }
    registry.CloseKey();
}

std::unique_ptr<Treestr_float> printGainHolder;
std::unique_ptr<Treestr_integer> zadanHolder;

// Makes the holder on first use, so SetPrintGain does not depend on StartPrintGain having run.
const Treestr_float& printGain() {
    if (!printGainHolder)
        printGainHolder = std::make_unique<Treestr_float>(kRootPath, kSubKey, "pecats");
    return *printGainHolder;
}

}  // namespace

long double PrintGain = 0;
std::int32_t ZadanValue = 0;

// FullKey is built from the members, as the parameters have been moved from by then. This relies
// on RootPath and SubKey being declared before it in the class. "\SOFTWARE\orvenda5\" and "INF"
// give "\SOFTWARE\orvenda5\INF".
Treestr_::Treestr_(std::string rootPath, std::string subKey, std::string valueName)
    : RootPath(std::move(rootPath)),
      SubKey(std::move(subKey)),
      FullKey(RootPath + SubKey),
      ValueName(std::move(valueName)) {}

void Treestr_integer::ReadValue(std::int32_t& v) const {
    Registry registry;
    if (!registry.OpenKey(FullKey, false))
        return;
    v = registry.ReadInteger(ValueName);
    registry.CloseKey();
}

void Treestr_integer::WriteValue(std::int32_t v) const {
    writeInto(*this, false, [&](Registry& registry) { registry.WriteInteger(ValueName, v); });
}

void Treestr_integer::WriteDefault(std::int32_t v) const {
    writeInto(*this, true, [&](Registry& registry) { registry.WriteInteger(ValueName, v); });
}

void Treestr_float::ReadValue(long double& v) const {
    Registry registry;
    if (!registry.OpenKey(FullKey, false))
        return;
    v = registry.ReadFloat(ValueName);
    registry.CloseKey();
}

void Treestr_float::WriteValue(long double v) const {
    // Rounded to the 8 bytes that are stored; 1.0 and 3.0 survive exactly, while a gain such as
    // 0.1L loses its extra digits.
    const auto stored = static_cast<double>(v);
    writeInto(*this, false, [&](Registry& registry) { registry.WriteFloat(ValueName, stored); });
}

void Treestr_float::WriteDefault(long double v) const {
    const auto stored = static_cast<double>(v);
    writeInto(*this, true, [&](Registry& registry) { registry.WriteFloat(ValueName, stored); });
}

long double GetPrintGain() {
    return PrintGain;
}

void SetPrintGain(long double x) {
    // The variable changes first, so the new gain holds for this run even where the key cannot be
    // opened for writing.
    PrintGain = x;
    printGain().WriteValue(PrintGain);
}

void StartPrintGain() {
    printGainHolder = std::make_unique<Treestr_float>(kRootPath, kSubKey, "pecats");
    // The default goes in before the read: with nothing stored the read then finds 1, while a
    // stored 3 is kept and read as 3.
    printGainHolder->WriteDefault(1.0L);
    printGainHolder->ReadValue(PrintGain);
}

void FinishPrintGain() {
    printGain().WriteValue(PrintGain);
}

void StartZadan() {
    zadanHolder = std::make_unique<Treestr_integer>(kRootPath, kSubKey, "zadan");
    zadanHolder->WriteDefault(2);
    zadanHolder->ReadValue(ZadanValue);
}

void FinishZadan() {
    // Without StartZadan there is no holder, and nothing is written.
    if (zadanHolder)
        zadanHolder->WriteValue(ZadanValue);
}

}  // namespace orv::reestr_
