#pragma once
// The columns of an order in table order: nalozi and sabloni_stavke have the same ones. Every
// statement that names an order's columns (reading, writing, copying whole rows, the backup's
// probe) is built from this list, so that a column is named in one place beside the schema.
#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

// One column each, in table order.
enum class OrderField {
    Id,
    Kind,
    Payer,
    Recipient,
    PaymentCode,
    Purpose,
    Currency,
    Amount,
    DebitModel,
    DebitReference,
    PayerAccount,
    CreditModel,
    CreditReference,
    RecipientAccount,
    Place,
    IssueDate,
    ValueDate,
    Urgent,
    Status,
    Deleted,
    Template,
    StatusBeforeDeletion,
};

// What a column is for; statements choose their columns by role.
enum class OrderColumnRole {
    Key,                  // the row's id
    Kind,                 // the order's kind, fixed once the order exists
    Content,              // what the order form edits, from payer to urgent
    Status,               // the status in the order list
    Deleted,              // the deleted flag
    Template,             // the template the order came from
    StatusBeforeDeletion, // kept while deleted, for a restore
};

struct OrderTableColumn {
    OrderField field;
    const char* name;
    OrderColumnRole role;
};

inline constexpr std::array<OrderTableColumn, 22> kOrderColumns = {{
    {OrderField::Id, "id", OrderColumnRole::Key},
    {OrderField::Kind, "id_vrste", OrderColumnRole::Kind},
    {OrderField::Payer, "platilac", OrderColumnRole::Content},
    {OrderField::Recipient, "primalac", OrderColumnRole::Content},
    {OrderField::PaymentCode, "sif_pl", OrderColumnRole::Content},
    {OrderField::Purpose, "opis", OrderColumnRole::Content},
    {OrderField::Currency, "valuta", OrderColumnRole::Content},
    {OrderField::Amount, "iznos", OrderColumnRole::Content},
    {OrderField::DebitModel, "mod_1", OrderColumnRole::Content},
    {OrderField::DebitReference, "poz_1", OrderColumnRole::Content},
    {OrderField::PayerAccount, "rn_pl", OrderColumnRole::Content},
    {OrderField::CreditModel, "mod_2", OrderColumnRole::Content},
    {OrderField::CreditReference, "poz_2", OrderColumnRole::Content},
    {OrderField::RecipientAccount, "rn_pr", OrderColumnRole::Content},
    {OrderField::Place, "mesto", OrderColumnRole::Content},
    {OrderField::IssueDate, "datum", OrderColumnRole::Content},
    {OrderField::ValueDate, "d_valute", OrderColumnRole::Content},
    {OrderField::Urgent, "hitno", OrderColumnRole::Content},
    {OrderField::Status, "id_statusa", OrderColumnRole::Status},
    {OrderField::Deleted, "obrisan", OrderColumnRole::Deleted},
    {OrderField::Template, "id_sablona", OrderColumnRole::Template},
    {OrderField::StatusBeforeDeletion, "id_statusa_pre_brisanja",
     OrderColumnRole::StatusBeforeDeletion},
}};

constexpr bool OrderColumnsFollowFields()
{
    for (std::size_t i = 0; i < kOrderColumns.size(); ++i)
        if (static_cast<std::size_t>(kOrderColumns[i].field) != i)
            return false;
    return true;
}
static_assert(OrderColumnsFollowFields(), "kOrderColumns lists the fields in their order");

constexpr const char* OrderColumnName(OrderField field)
{
    return kOrderColumns[static_cast<std::size_t>(field)].name;
}

using OrderColumnRoles = std::initializer_list<OrderColumnRole>;

// The roles of a whole order as the program reads it (all but the status kept while deleted).
inline constexpr OrderColumnRoles kOrderRowRoles = {
    OrderColumnRole::Key,    OrderColumnRole::Kind,    OrderColumnRole::Content,
    OrderColumnRole::Status, OrderColumnRole::Deleted, OrderColumnRole::Template};
// An order's own data when it is copied or added: the whole row but its id and the
// status kept while deleted.
inline constexpr OrderColumnRoles kOrderDataRoles = {
    OrderColumnRole::Kind, OrderColumnRole::Content, OrderColumnRole::Status,
    OrderColumnRole::Deleted, OrderColumnRole::Template};
// Every column.
inline constexpr OrderColumnRoles kAllOrderRoles = {OrderColumnRole::Key,
                                                    OrderColumnRole::Kind,
                                                    OrderColumnRole::Content,
                                                    OrderColumnRole::Status,
                                                    OrderColumnRole::Deleted,
                                                    OrderColumnRole::Template,
                                                    OrderColumnRole::StatusBeforeDeletion};

// SQL expressions that take the place of some columns' names or parameters.
using OrderColumnExpressions = std::initializer_list<std::pair<OrderField, QString>>;

namespace OrderColumns {

// Whether a column of this role is among the roles.
bool Has(OrderColumnRoles roles, OrderColumnRole role);

// The names of the columns with one of the roles, in table order, joined by commas; a column
// in `expressions` gives its expression in place of its name (for INSERT … SELECT copies).
QString Names(OrderColumnRoles roles, OrderColumnExpressions expressions = {});
// The same columns as named parameters: ":platilac,:primalac,…"; a column in `expressions`
// gives its expression in place of its parameter (for values every row gets).
QString Parameters(OrderColumnRoles roles, OrderColumnExpressions expressions = {});
// "platilac=:platilac,…", for an UPDATE.
QString Assignments(OrderColumnRoles roles);

} // namespace OrderColumns
