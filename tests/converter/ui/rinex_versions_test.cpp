// A receiver tracking five systems, with BeiDou-3, GLONASS G3 and QZSS L6
// signals among them, converted to RINEX 3.00 to 3.04 through the window as
// a user does it: each file holds the systems and observation codes its
// version defines, a system the version does not know is not offered and
// gets no navigation file, and the signals the version has no code for are
// named, with their observations counted, in the message that ends the job.
#include <QDir>
#include <QTabWidget>

#include <set>

#include "conversion_test_support.h"

namespace
{
// The receiver's signals: tracking system, signal type, satellite ID.
std::vector<loggen::Signal> FiveSystems()
{
    std::vector<loggen::Signal> sigs;
    auto add = [&](uint8_t nSystem, std::initializer_list<uint8_t> types, uint16_t nSat, uint16_t nGloFreq = 0)
    {
        for (uint8_t t : types)
            sigs.push_back({nSystem, t, nSat, nGloFreq});
    };
    add(TRACK_SYS_GPS, {0, 9, 14}, 5);                 // L1 C/A, L2 P(Y), L5Q
    add(TRACK_SYS_GLONASS, {0, 5, 6}, 3 + 37, 12 + 7); // R03: L1 C/A, L2 P, G3Q
    add(TRACK_SYS_GALILEO, {2, 12, 17}, 11);           // E1C, E5aQ, E5bQ
    add(TRACK_SYS_BEIDOU, {0, 1, 2}, 8);               // C08 (BeiDou-2): B1I, B2I, B3I
    add(TRACK_SYS_BEIDOU, {0, 2, 7, 9, 11}, 30);       // C30 (BeiDou-3): B1I, B3I, B1C, B2a, B2b pilots
    add(TRACK_SYS_QZSS, {0, 17, 14, 27}, 194);         // J02: L1 C/A, L2C, L5Q, L6
    return sigs;
}

struct VERSION_CASE_T
{
    const char* pVersion;
    // The observation codes the version defines for the signals above, by
    // system letter, from the RINEX documents of each version.
    std::map<char, std::set<std::string>> Codes;
    const char* pLeftOut; // the signals named in the message; null: none
    const char* pNavLetters;
};

const VERSION_CASE_T kCases[] = {
    // 3.00: GPS, GLONASS (L1, L2), Galileo, SBAS only.
    {"3.00", {{'G', {"1C", "2W", "5Q"}}, {'R', {"1C", "2P"}}, {'E', {"1C", "5Q", "7Q"}}}, "R3Q (3)", "NGL"},
    // 3.01 adds BeiDou (then Compass: B1 as band 2, B2 7, B3 6).
    {"3.01",
     {{'G', {"1C", "2W", "5Q"}}, {'R', {"1C", "2P"}}, {'E', {"1C", "5Q", "7Q"}}, {'C', {"2I", "7I", "6I"}}},
     "R3Q (3), C1P (3), C5P (3), C7P (3)",
     "NGLC"},
    // 3.02 adds QZSS and GLONASS G3, and numbers BeiDou B1 as band 1.
    {"3.02",
     {{'G', {"1C", "2W", "5Q"}},
      {'R', {"1C", "2P", "3Q"}},
      {'E', {"1C", "5Q", "7Q"}},
      {'C', {"1I", "7I", "6I"}},
      {'J', {"1C", "2S", "5Q", "6L"}}},
     "C1P (3), C5P (3), C7P (3)",
     "NGLCJ"},
    // 3.03: BeiDou B1 is band 2 again.
    {"3.03",
     {{'G', {"1C", "2W", "5Q"}},
      {'R', {"1C", "2P", "3Q"}},
      {'E', {"1C", "5Q", "7Q"}},
      {'C', {"2I", "7I", "6I"}},
      {'J', {"1C", "2S", "5Q", "6L"}}},
     "C1P (3), C5P (3), C7P (3)",
     "NGLCJ"},
    // 3.04 defines the BeiDou-3 signals: everything is held.
    {"3.04",
     {{'G', {"1C", "2W", "5Q"}},
      {'R', {"1C", "2P", "3Q"}},
      {'E', {"1C", "5Q", "7Q"}},
      {'C', {"2I", "7I", "6I", "1P", "5P", "7P"}},
      {'J', {"1C", "2S", "5Q", "6L"}}},
     nullptr,
     "NGLCJ"},
};
} // namespace

TEST_F(ConversionTest, EachRinex3VersionHoldsWhatItDefinesAndNamesWhatItCannot)
{
    const std::vector<loggen::Signal> sigs = FiveSystems();
    SourceFile src;
    loggen::AddEphemerides(sigs, kWeek, kDayMs, 1, [&](const loggen::Bytes& b) { src.Add(b); });
    for (uint32_t k = 0; k < 3; ++k)
        src.Add(loggen::Binary(loggen::RangeRecord(kWeek, kDayMs + k * 1000, loggen::Epoch(sigs, k))));

    Open();
    for (const VERSION_CASE_T& c : kCases)
    {
        SCOPED_TRACE(c.pVersion);
        const QString sFolder = Path(c.pVersion);
        QDir().mkpath(sFolder);
        const QString sSource = Write(QString(c.pVersion) + "/site.log", src);
        W<QComboBox>("RnxVersion")->setCurrentText(c.pVersion);
        if (const QString sShots = qEnvironmentVariable("ZV_UI_SHOTS"); !sShots.isEmpty())
            for (const char* pLanguage : {"zh", "en"})
            {
                SwitchLanguage(m_pWindow.get(), pLanguage);
                QCoreApplication::processEvents();
                m_pWindow->grab().save(sShots + "/moxelin_rinex" + QString(c.pVersion).remove('.') + "_" + pLanguage +
                                       ".png");
            }
        Load(sSource);
        const QString sObs = Text("Range2RnxObsFilePath");
        const CFakePrompt::Call done = Convert("Range2RnxMoxelinBtn");
        if (c.pLeftOut)
        {
            EXPECT_EQ(done.eIcon, QMessageBox::Warning);
            EXPECT_EQ(done.sText.toStdString(), QString("Moxelin Complete.\nRINEX %1 has no observation code for "
                                                        "these signals; their observations were left out: %2.")
                                                    .arg(c.pVersion, c.pLeftOut)
                                                    .toStdString());
        }
        else
        {
            EXPECT_EQ(done.sTitle, "Success");
            EXPECT_EQ(done.sText, "Moxelin Complete.");
        }

        // The header lists the codes the version defines, each with C, L, D, S.
        const std::string sText = Read(sObs).toStdString();
        const std::map<char, std::vector<std::string>> types = Rinex3ObsTypes(sText);
        std::map<char, std::set<std::string>> codes;
        for (const auto& system : types)
            for (const std::string& sType : system.second)
            {
                codes[system.first].insert(sType.substr(1));
                EXPECT_EQ(std::count(system.second.begin(), system.second.end(), sType), 1) << sType;
            }
        EXPECT_EQ(codes, c.Codes);
        for (const auto& system : types)
            EXPECT_EQ(system.second.size(), 4 * c.Codes.at(system.first).size()) << system.first;
        // Every epoch has a record of each satellite of the systems held, and none of another.
        std::multiset<char> records;
        std::istringstream in(sText.substr(sText.find("END OF HEADER")));
        std::string sLine;
        std::getline(in, sLine);
        while (std::getline(in, sLine))
            if (!sLine.empty() && sLine[0] != '>')
                records.insert(sLine[0]);
        for (const auto& system : c.Codes)
            EXPECT_EQ(records.count(system.first), system.first == 'C' ? 6u : 3u) << system.first;
        EXPECT_EQ(records.size(), 3u * (c.Codes.size() + (c.Codes.count('C') ? 1 : 0)));

        // A navigation file for each system the version knows, none for another.
        QString sNav;
        for (const QString& sName : QDir(sFolder).entryList({"site_rnx3.24?"}, QDir::Files, QDir::Name))
            if (!sName.endsWith('O'))
                sNav += sName.back();
        std::sort(sNav.begin(), sNav.end());
        QString sExpected = c.pNavLetters;
        std::sort(sExpected.begin(), sExpected.end());
        EXPECT_EQ(sNav, sExpected);
    }
}
