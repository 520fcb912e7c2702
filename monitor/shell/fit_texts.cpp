#include "monitor/shell/fit_texts.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVector>

namespace
{
// Pixels of room on each side of a header's text beyond the style's margins.
constexpr int kHeaderRoom = 8;

// Fits a table's columns again whenever its view comes into sight, and
// whenever its width changes in sight: columns fitted while the table was
// hidden (its rows filled before its window opens) keep the whole room
// around the headers, which gives way only to a view in sight. It sees every
// event of the view, also while the table is being destroyed: the table is
// touched only for a show or a resize.
class CColumnFitter : public QObject
{
public:
    explicit CColumnFitter(QTableView* pTable) : QObject(pTable), m_pTable(pTable), m_pViewport(pTable->viewport())
    {
        setObjectName(QStringLiteral("ColumnFitter"));
        m_pViewport->installEventFilter(this);
    }
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (pObj != m_pViewport || m_bFitting || (type != QEvent::Show && type != QEvent::Resize))
            return false;
        if (!m_pTable->isVisible() || (type == QEvent::Resize && m_pViewport->width() == m_nWidth))
            return false;
        m_nWidth = m_pViewport->width();
        m_bFitting = true;
        FitTableColumns(m_pTable);
        m_bFitting = false;
        return false;
    }

private:
    QTableView* m_pTable;
    QWidget* m_pViewport;
    int m_nWidth = -1;
    bool m_bFitting = false;
};
} // namespace

void FitTableColumns(QTableView* pTable)
{
    QHeaderView* pHeader = pTable->horizontalHeader();
    // The last column is sized as the others, then stretches over the width
    // left over: while it stretches, the header keeps the width it had when
    // its stretch began (from an earlier fit), whatever it is sized to.
    pHeader->setStretchLastSection(false);
    pTable->resizeColumnsToContents();
    QVector<int> contents(pHeader->count()), headers(pHeader->count());
    for (int c = 0; c < pHeader->count(); ++c)
    {
        contents[c] = pTable->columnWidth(c);
        headers[c] = pHeader->sectionSizeHint(c);
    }
    const auto width = [&](int nRoom)
    {
        int nSum = 0;
        for (int c = 0; c < pHeader->count(); ++c)
            if (!pHeader->isSectionHidden(c))
                nSum += qMax(contents[c], headers[c] + 2 * nRoom);
        return nSum;
    };
    // In a table in sight, the room around the headers' texts gives way,
    // down to none, before the columns grow wider than the view.
    int nRoom = kHeaderRoom;
    while (pTable->isVisible() && nRoom > 0 && width(nRoom) > pTable->viewport()->width())
        --nRoom;
    for (int c = 0; c < pHeader->count(); ++c)
        if (!pHeader->isSectionHidden(c))
            pTable->setColumnWidth(c, qMax(contents[c], headers[c] + 2 * nRoom));
    pHeader->setStretchLastSection(true);
}

void KeepTableColumnsFitted(QTableView* pTable)
{
    if (pTable->findChild<QObject*>(QStringLiteral("ColumnFitter"), Qt::FindDirectChildrenOnly) == nullptr)
        new CColumnFitter(pTable);
}

void ShowPathText(QLineEdit* pEdit, const QString& sPath)
{
    pEdit->setText(sPath);
    pEdit->setCursorPosition(0);
    pEdit->setToolTip(sPath);
}
