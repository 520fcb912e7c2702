/*
 * Keeps a table of discovered receivers of one mDNS service type for a view: the browser's added,
 * updated and removed signals insert, refresh and delete rows, and each row has its own resolver
 * that fills in the host's address. Rows are matched by instance name, so a second announcement of
 * a known instance is ignored. Refresh clears the cache and all rows together, and FlipStop pauses
 * the cache, the browser and every resolver; m_bPaused makes resolvers started later take that
 * same state.
 */
#include "monitor/ports/mdns/service_model.h"

#include "monitor/ports/mdns/mdns_log.h"
#include "monitor/ports/mdns/mdns_resolver.h"

namespace
{
// The titles are indexed by column number, so their order follows the columns that data() fills;
// the row-number column has no title.
const char* const HEADERS[] = {
    "",
    QT_TRANSLATE_NOOP("ServiceModel", "Host name"),
    QT_TRANSLATE_NOOP("ServiceModel", "Board Type"),
    QT_TRANSLATE_NOOP("ServiceModel", "IP"),
    QT_TRANSLATE_NOOP("ServiceModel", "Version"),
    QT_TRANSLATE_NOOP("ServiceModel", "Product ID"),
    QT_TRANSLATE_NOOP("ServiceModel", "SN"),
};
constexpr int HEADER_COUNT = sizeof(HEADERS) / sizeof(HEADERS[0]);
} // namespace

ServiceModel::ServiceModel(QMdnsEngine::Server* pServer, const QByteArray& ServiceType, QObject* pParent)
    : QAbstractTableModel(pParent), m_pServer(pServer), m_ServiceType(ServiceType), m_Cache(this),
      m_Browser(pServer, ServiceType, &m_Cache, this)
{
    connect(&m_Browser, &QMdnsEngine::Browser::serviceAdded, this, &ServiceModel::onServiceAdded);
    connect(&m_Browser, &QMdnsEngine::Browser::serviceUpdated, this, &ServiceModel::onServiceUpdated);
    connect(&m_Browser, &QMdnsEngine::Browser::serviceRemoved, this, &ServiceModel::onServiceRemoved);
}

// Each row's resolver is deleted here; as a Qt child of the model it also leaves the model's child
// list, so it is not deleted a second time.
ServiceModel::~ServiceModel()
{
    for (ROW_T& row : m_Rows)
        delete row.pResolver;
}

int ServiceModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : m_Rows.size(); }

int ServiceModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : HEADER_COUNT; }

QVariant ServiceModel::data(const QModelIndex& Index, int Role) const
{
    // Only display text is given; an index past the last row gives an empty value.
    if (Role != Qt::DisplayRole || !Index.isValid() || Index.row() >= m_Rows.size())
        return {};
    const ROW_T& row = m_Rows[Index.row()];
    // The attributes are held in a local map that the lambda reads; a key the service lacks gives
    // an empty cell.
    const QMap<QByteArray, QByteArray> attributes = row.Service.attributes();
    const auto attribute = [&attributes](const char* pKey) -> QVariant
    {
        const auto it = attributes.constFind(pKey);
        if (it == attributes.constEnd())
            return {};
        return QString::fromUtf8(it.value().constData(), it.value().size());
    };
    switch (Index.column())
    {
    case COLUMN_ROW:
        // Row numbers count from 1 and follow the position, so they change when a row above is
        // removed.
        return Index.row() + 1;
    case COLUMN_HOST_NAME:
        return QString::fromUtf8(row.Service.name().constData(), row.Service.name().size());
    case COLUMN_BOARD_TYPE:
        return attribute("BoardType");
    case COLUMN_IP:
        return row.Address.isNull() ? QVariant() : QVariant(row.Address.toString());
    case COLUMN_VERSION:
        return attribute("Version");
    case COLUMN_PRODUCT_ID:
        return attribute("ProductID");
    case COLUMN_SN:
        return attribute("SN");
    default:
        return {};
    }
}

QVariant ServiceModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= HEADER_COUNT)
        return {};
    return tr(HEADERS[Section]);
}

int ServiceModel::FindRow(const QMdnsEngine::Service& Service) const
{
    // By the whole instance name: another instance whose name reads the same
    // (a first label alike) is another receiver, or an impostor.
    const QByteArray instance = Service.instanceName();
    for (int i = 0; i < m_Rows.size(); ++i)
    {
        if (MdnsSameName(m_Rows[i].Service.instanceName(), instance))
            return i;
    }
    return -1;
}

QMdnsEngine::Resolver* ServiceModel::StartResolver(const QByteArray& HostName)
{
    // The resolver's parent is the model, and the lambda passes along which resolver answered so
    // that OnResolved can find its row.
    auto* pResolver = new QMdnsEngine::Resolver(m_pServer, HostName, &m_Cache, this);
    connect(pResolver, &QMdnsEngine::Resolver::resolved, this,
            [this, pResolver](const QHostAddress& Address) { OnResolved(pResolver, Address); });
    return pResolver;
}

void ServiceModel::FreeResolver(QMdnsEngine::Resolver* pResolver)
{
    if (!pResolver)
        return;
    qCDebug(lcMdns, "Free Resolver %d", QMdnsEngine::Resolver::InstanceCount());
    pResolver->Stop();
    delete pResolver;
}

void ServiceModel::OnResolved(QMdnsEngine::Resolver* pResolver, const QHostAddress& Address)
{
    // The row is found by its resolver; when none matches, nothing changes.
    for (int i = 0; i < m_Rows.size(); ++i)
    {
        ROW_T& row = m_Rows[i];
        if (row.pResolver != pResolver)
            continue;
        // A receiver usually has an IPv4 and an IPv6 address; its web page is
        // opened on the IPv4 one when there is one.
        const bool bIPv4 = Address.protocol() == QAbstractSocket::IPv4Protocol;
        // An IPv6 address never replaces an IPv4 one already set: IPv4 then IPv6 keeps the IPv4,
        // IPv6 then IPv4 takes the IPv4, and IPv4 then another IPv4 takes the newer.
        if (!row.Address.isNull() && !bIPv4 && row.Address.protocol() == QAbstractSocket::IPv4Protocol)
            return;
        row.Address = Address;
        emit dataChanged(index(i, COLUMN_IP), index(i, COLUMN_IP), {Qt::DisplayRole});
        return;
    }
}

void ServiceModel::onServiceAdded(const QMdnsEngine::Service& Service)
{
    if (Service.type() != m_ServiceType)
    {
        qCDebug(lcMdns) << "MDNS:unwanted service " << Service.type() << " Name " << Service.name();
        return;
    }
    if (FindRow(Service) >= 0)
    {
        qCDebug(lcMdns) << "Duplicated name" << Service.name() << Service.type() << Service.hostname();
        return;
    }
    qCDebug(lcMdns) << "name" << Service.name() << Service.type() << Service.hostname();
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size());
    m_Rows.append(ROW_T{Service, StartResolver(Service.hostname()), QHostAddress()});
    // A resolver made while paused starts paused too.
    m_Rows.last().pResolver->FlipStop(m_bPaused);
    endInsertRows();
}

void ServiceModel::onServiceUpdated(const QMdnsEngine::Service& Service)
{
    const int i = FindRow(Service);
    if (i < 0)
        return;
    ROW_T& row = m_Rows[i];
    // A receiver that moved to another host name needs a new resolver; the
    // old one would keep filling in the old host's address.
    if (!MdnsSameName(row.Service.hostname(), Service.hostname()))
    {
        FreeResolver(row.pResolver);
        row.pResolver = StartResolver(Service.hostname());
        row.pResolver->FlipStop(m_bPaused);
        // The old address is cleared so the IP cell stays empty until the new host resolves.
        row.Address = QHostAddress();
    }
    row.Service = Service;
    // Every column but the row number may have changed with the new service.
    emit dataChanged(index(i, COLUMN_HOST_NAME), index(i, COLUMN_SN), {Qt::DisplayRole});
}

void ServiceModel::onServiceRemoved(const QMdnsEngine::Service& Service)
{
    const int i = FindRow(Service);
    if (i < 0)
        return;
    beginRemoveRows(QModelIndex(), i, i);
    const ROW_T row = m_Rows.takeAt(i);
    FreeResolver(row.pResolver);
    endRemoveRows();
    // The row numbers of the rows after it moved up.
    if (i < m_Rows.size())
        emit dataChanged(index(i, COLUMN_ROW), index(m_Rows.size() - 1, COLUMN_ROW), {Qt::DisplayRole});
}

void ServiceModel::Refresh()
{
    // Cache, browser and rows are all cleared inside one model reset, so views see an empty table;
    // rows come back as the browser reports services again.
    beginResetModel();
    m_Cache.Clear();
    m_Browser.Refresh();
    for (ROW_T& row : m_Rows)
        FreeResolver(row.pResolver);
    m_Rows.clear();
    endResetModel();
}

void ServiceModel::FlipStop(bool bPause)
{
    m_Cache.FlipStop(bPause);
    m_Browser.FlipStop(bPause);
    // Hosts still unresolved would go on asking the network.
    for (ROW_T& row : m_Rows)
        row.pResolver->FlipStop(bPause);
    // Kept so that resolvers started later by onServiceAdded or onServiceUpdated take the same
    // state.
    m_bPaused = bPause;
}
