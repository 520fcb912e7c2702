// The settings of a fake receiver, as its USERCONFIG reply lists them and its
// INSCONFIGA log reports them, changed by every settings command it receives
// as a receiver's are: the value a command names is replaced (or, for
// LOCKOUT, ECUTOFF and the like, one system's part of it), written the way
// the receiver writes it (numbers in its own format, words in upper case), so
// that a command setting a value to what it already is leaves the lines as
// they were.
//
// Commands taken: NETCONFIG DHCP | STATIC <ip> <mask> <gateway> <host>;
// FIX POSITION <lat> <lon> <height> | FIX NONE; PPSCONFIG (seven values);
// LOCKOUT and UNLOCKOUT <system> <satellite>; ECUTOFF and RTKECUTOFF
// <system> <angle>; NTRIPCONFIG NCOM1 <role> <version> <host>:<port> <mount>
// <user> <password> | NTRIPCONFIG NCOM1 DISABLE; INSCOMMAND; SETINSPROFILE;
// ALIGNMODE <mode> | ALIGNMODE AZI <heading>; SET DYNALIGN <speed>;
// SETINSROTATION AUTO | RBV (six values); SETINSTRANSLATION ANT1 | ANT2 |
// DUALANT | RBV (six values; ANT2 and DUALANT name the one baseline).
#pragma once

#include <string>
#include <vector>

// A command's words (split at blanks), and a word in upper case, as a receiver reads them.
std::vector<std::string> CommandWords(const std::string& s);
std::string CommandUpper(std::string s);

class ReceiverSettings
{
public:
    // The lines of its user configuration and the body of its INSCONFIGA log.
    ReceiverSettings(std::vector<std::string> UserConfig, std::string InsConfig);

    // A command (its words as received): false when it is no settings
    // command; else true, with the reply ("<OK" or an error) in *pReply.
    bool Apply(const std::vector<std::string>& Words, std::string* pReply);

    const std::vector<std::string>& UserConfig() const { return m_Lines; }
    std::string InsConfig() const;

private:
    // The line whose first words (upper case) are Key: its index, or -1.
    int Find(const std::string& Key) const;
    // Replaces the line of Key, or adds it at the end.
    void SetLine(const std::string& Key, const std::string& Line);
    bool ApplyIns(const std::vector<std::string>& Words, std::string* pReply);
    // The INSCONFIGA entry of a translation or rotation source (added when missing).
    void SetInsEntry(bool bRotation, const std::string& Source, const std::vector<double>& Values);

    std::vector<std::string> m_Lines;
    // The INSCONFIGA body: its head's fields, then each translation's and
    // rotation's nine fields; empty when the body does not read.
    std::vector<std::string> m_InsHead;
    std::vector<std::vector<std::string>> m_Translations, m_Rotations;
    std::string m_sInsConfig; // the body as given when it does not read
};
