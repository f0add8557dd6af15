/*
 * Holds the statements that bring an older database up to date, grouped by the version they lead
 * to. MigrateSchema runs the steps above the file's version in list order and stores the last
 * step's number, so versions must rise from entry to entry.
 */
#include "core/data/SchemaSteps.h"

const QList<SchemaStep>& SchemaSteps()
{
    // Steps only ever append; a step never changes once released.
    static const QList<SchemaStep> steps = {
        {2,
         "Deleted orders keep their former status; indexes for the deleted list and for looking "
         "orders up by amount",
         {
             QStringLiteral("ALTER TABLE nalozi ADD COLUMN id_statusa_pre_brisanja INTEGER"),
             // Template rows are copied into nalozi whole, so both tables keep the same columns.
             QStringLiteral(
                 "ALTER TABLE sabloni_stavke ADD COLUMN id_statusa_pre_brisanja INTEGER"),
             QStringLiteral("CREATE INDEX nalozi_obrisani ON nalozi (id_vrste) WHERE obrisan<>0"),
             QStringLiteral("CREATE INDEX nalozi_para ON nalozi (round(iznos*100))"),
         }},
        {3,
         "Clients carry their tax number (PIB) and registry number (matični broj); e-invoices "
         "find their payer by the PIB",
         {
             QStringLiteral("ALTER TABLE komitenti ADD COLUMN pib TEXT"),
             QStringLiteral("ALTER TABLE komitenti ADD COLUMN mb TEXT"),
             QStringLiteral("CREATE INDEX komitenti_pib ON komitenti (pib)"),
         }},
    };
    return steps;
}

// Gives 3 with the present list, and CheckSchemaVersion refuses a file with a higher number.
// Adding a step raises this limit by itself.
int LatestSchemaVersion()
{
    return SchemaSteps().isEmpty() ? kFirstSchemaVersion : SchemaSteps().last().version;
}
