// The port dialog's network list (its model, with the browser, the cache and
// a resolver per receiver under it) and two resolvers of their own, fed what
// anyone on the local network may send: datagrams (each a 2-byte big-endian
// length and the bytes) decoded as the server decodes them. A length with
// its top bit set is the user instead: Refresh, pause or resume by its low
// bits.
//
// What must hold: the model tells its views of every row it adds or removes
// (its row count is always what they were told) and holds one row per
// instance of the type browsed, in the order the instances came; each row's
// host name and IP are those of its own instance: the IP one that was
// announced for the host the instance names. A resolver reports only
// addresses announced for its own host, each once while it keeps it, and
// keeps at most its bound; every cell and header can be read.
#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "monitor/ports/mdns/mdns_resolver.h"
#include "monitor/ports/mdns/mdns_server.h"
#include "monitor/ports/mdns/service_model.h"

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

// Every address announced so far, with the host it was announced for.
QList<MDNS_RECORD_T> g_Heard;

bool WasAnnounced(const QByteArray& HostName, const QHostAddress& Address)
{
    for (const MDNS_RECORD_T& r : qAsConst(g_Heard))
        if (r.Address == Address && MdnsSameName(r.Name, HostName))
            return true;
    return false;
}

struct ROW_T
{
    QByteArray Instance;
    QByteArray Name;
    QByteArray HostName;
};

struct WORLD_T
{
    Mdns::Server Server; // never enabled: queries go nowhere
    ServiceModel Model{&Server, MDNS_RECEIVER_SERVICE_TYPE};
    // The rows the model should hold, kept from the browser's reports.
    QList<ROW_T> Rows;
    int Told = 0; // the row count the model's views were told of
    Mdns::Cache Cache;
    Mdns::Resolver First{&Server, "rx1.local.", &Cache};
    Mdns::Resolver Second{&Server, "RX2.Local.", &Cache};

    int Find(const QByteArray& Instance) const
    {
        for (int i = 0; i < Rows.size(); ++i)
            if (MdnsSameName(Rows[i].Instance, Instance))
                return i;
        return -1;
    }

    WORLD_T()
    {
        QObject::connect(&Model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int nFirst, int nLast) {
                             Check(nFirst == Told && nLast == nFirst);
                             Told += nLast - nFirst + 1;
                         });
        QObject::connect(&Model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int nFirst, int nLast) {
                             Check(nFirst >= 0 && nLast == nFirst && nLast < Told);
                             Told -= nLast - nFirst + 1;
                         });
        QObject::connect(&Model, &QAbstractItemModel::modelReset, [this] { Told = Model.rowCount(); });
        QObject::connect(&Model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& From, const QModelIndex& To) {
                             Check(From.isValid() && To.isValid() && From.row() <= To.row() &&
                                   To.row() < Model.rowCount() && From.column() <= To.column() &&
                                   To.column() < Model.columnCount());
                         });
        // The rows as the model should keep them: instances of its type, the
        // first report of an instance name only.
        Mdns::Browser* pBrowser = Model.GetBrowser();
        QObject::connect(pBrowser, &Mdns::Browser::serviceAdded, [this](const Mdns::Service& s) {
            if (s.type() == MDNS_RECEIVER_SERVICE_TYPE && Find(s.instanceName()) < 0)
                Rows.append({s.instanceName(), s.name(), s.hostname()});
        });
        QObject::connect(pBrowser, &Mdns::Browser::serviceUpdated, [this](const Mdns::Service& s) {
            const int i = Find(s.instanceName());
            if (i >= 0)
                Rows[i] = {s.instanceName(), s.name(), s.hostname()};
        });
        QObject::connect(pBrowser, &Mdns::Browser::serviceRemoved, [this](const Mdns::Service& s) {
            const int i = Find(s.instanceName());
            if (i >= 0)
                Rows.removeAt(i);
        });
        for (Mdns::Resolver* pResolver : {&First, &Second})
        {
            QObject::connect(pResolver, &Mdns::Resolver::resolved, [pResolver](const QHostAddress& a) {
                Check(WasAnnounced(pResolver->HostName(), a));
                // Kept once, as the newest.
                const QList<QHostAddress> kept = pResolver->Addresses();
                Check(!kept.isEmpty() && kept.last() == a && kept.count(a) == 1);
            });
        }
    }

    void CheckModel()
    {
        Check(Model.rowCount() == Told && Model.rowCount() == Rows.size());
        for (int i = 0; i < Model.rowCount(); ++i)
        {
            Check(Model.data(Model.index(i, ServiceModel::COLUMN_ROW)).toInt() == i + 1);
            Check(Model.data(Model.index(i, ServiceModel::COLUMN_HOST_NAME)).toString() ==
                  QString::fromUtf8(Rows[i].Name.constData(), Rows[i].Name.size()));
            const QVariant ip = Model.data(Model.index(i, ServiceModel::COLUMN_IP));
            if (ip.isValid())
                Check(WasAnnounced(Rows[i].HostName, QHostAddress(ip.toString())));
            for (int c = 0; c < Model.columnCount(); ++c)
                Model.data(Model.index(i, c));
        }
        for (int c = -1; c <= Model.columnCount(); ++c)
            Model.headerData(c, Qt::Horizontal);
        for (Mdns::Resolver* pResolver : {&First, &Second})
        {
            const QList<QHostAddress> kept = pResolver->Addresses();
            Check(kept.size() <= Mdns::Resolver::MAX_ADDRESSES);
            for (int i = 0; i < kept.size(); ++i)
                Check(kept.indexOf(kept[i]) == i);
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    static QCoreApplication app(*pArgc, *pArgv);
    // Services are reported as soon as the events are processed after each datagram.
    Mdns::Timing().ServiceDelayMs = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static WORLD_T* pWorld = new WORLD_T;
    if (nSize > 64 * 1024)
        return 0;
    size_t at = 0;
    while (at + 2 <= nSize)
    {
        const size_t nField = size_t{pData[at]} << 8 | pData[at + 1];
        at += 2;
        if (nField & 0x8000)
        {
            switch (nField & 3)
            {
            case 0:
                pWorld->Model.Refresh();
                pWorld->Rows.clear();
                break;
            case 1:
                pWorld->Model.FlipStop(true);
                break;
            default:
                pWorld->Model.FlipStop(false);
                break;
            }
        }
        else
        {
            const size_t n = std::min(nField, nSize - at);
            MDNS_MESSAGE_T message;
            if (n <= MDNS_MAX_DATAGRAM &&
                MdnsDecodeMessage(reinterpret_cast<const char*>(pData + at), static_cast<int>(n), &message) == MDNS_OK)
            {
                if (message.Response)
                    for (const MDNS_RECORD_T& r : qAsConst(message.Records))
                        if ((r.Type == MDNS_TYPE_A || r.Type == MDNS_TYPE_AAAA) && r.Ttl != 0)
                            g_Heard.append(r);
                emit pWorld->Server.messageReceived(message);
                for (const MDNS_RECORD_T& r : qAsConst(message.Records))
                    pWorld->Cache.addRecord(r);
            }
            at += n;
        }
        QCoreApplication::processEvents();
        pWorld->CheckModel();
    }
    // The next input starts from nothing.
    pWorld->Model.Refresh();
    pWorld->Model.FlipStop(false);
    pWorld->Rows.clear();
    pWorld->Cache.Clear();
    g_Heard.clear();
    return 0;
}
