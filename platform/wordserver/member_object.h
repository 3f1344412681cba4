#pragma once
// The base of every automation object that answers by the member table
// (word_members.h), the built-in server's and the LibreOffice backend's alike: each call
// is logged, then handed to its member's handler; a member the object does not have, or
// a property asked for the wrong way, fails as unsupported.

#include <span>
#include <string>
#include <string_view>

#include "call_log.h"
#include "common/automation.h"
#include "member_args.h"
#include "word_members.h"

namespace orv::word {

class MemberObject : public ole::Dispatch {
public:
    ole::Value get(std::string_view member, std::span<const ole::Arg> args) final {
        logCall(callLog(), objectName(object()), CallKind::Get, member, args);
        return readMember(member, args);
    }
    void put(std::string_view member, const ole::Arg& value) final {
        logCall(callLog(), objectName(object()), CallKind::Put, member,
                std::span<const ole::Arg>(&value, 1));
        const MemberRow* row = findMember(object(), member);
        if (row == nullptr || row->access != MemberAccess::Write)
            throw ole::unsupportedMember(member);
        write(row->handler, value);
    }
    ole::Value call(std::string_view member, std::span<const ole::Arg> args) final {
        logCall(callLog(), objectName(object()), CallKind::Call, member, args);
        return readMember(member, args);
    }

protected:
    virtual WordObject object() const = 0;
    // The log file calls go to (ORVENDA_WORD_LOG as it was at the start); empty for none.
    virtual const std::string& callLog() const = 0;
    // Refuses every read and method once the object is gone.
    virtual void checkUsable() const {}
    // The handlers of the object's methods and property reads (late binding asks for
    // both at once), and of its property writes; only the object's own rows reach them.
    // A read gets its arguments checked against the most its member takes.
    virtual ole::Value read(WordMember, const members::Params&) { return {}; }
    virtual void write(WordMember, const ole::Arg&) {}

private:
    ole::Value readMember(std::string_view member, std::span<const ole::Arg> args) {
        checkUsable();
        const MemberRow* row = findMember(object(), member);
        if (row == nullptr || row->access == MemberAccess::Write)
            throw ole::unsupportedMember(member);
        return read(row->handler, members::Params(args, row->arguments));
    }
};

}  // namespace orv::word
