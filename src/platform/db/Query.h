#pragma once
// A dataset over a select with parameters, or a statement that returns no rows.
#include "platform/db/Dataset.h"
#include "platform/db/Params.h"

#include <QString>
#include <QStringList>
#include <memory>

class QSqlQuery;

namespace db {

// A select or any other statement with parameters.
class Query : public Dataset {
public:
    explicit Query(Connection* connection = nullptr);
    ~Query() override;
    const QString& SQL() const { return FSQL; }
    void SetSQL(const QString& sql);
    void SetSQL(const QStringList& lines) { SetSQL(lines.join(u'\n')); }
    Params& GetParamsRef() { return FParams; }
    Param& ParamByName(const QString& name) { return FParams.ParamByName(name); }
    Param* FindParam(const QString& name) { return FParams.FindParam(name); }
    int ParamCount() const { return FParams.Count(); }
    // Runs a statement that returns no rows; returns the rows affected.
    int ExecSQL();
    int RowsAffected() const { return FRowsAffected; }

protected:
    void ConnectionClosing() override;
    QString SelectSQL() const override { return FSQL; }
    Params* GetParams() override { return &FParams; }

private:
    QString FSQL;
    Params FParams;
    int FRowsAffected = -1;
    std::unique_ptr<QSqlQuery> FExec;
    QString FExecText;
    QStringList FExecNames;
};

}  // namespace db
