// In-memory TModelDb for model tests: tables of rows, ordered selects on one
// numeric column, and rewrites (as the database makes them) that can be made to fail.
#pragma once

#include "model/UoDatabase.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class TMemoryDb : public TModelDb {
public:
    std::map<std::string, TDbRows> tables;
    bool connected = true;
    std::string failRewriteOf; // a Rewrite of this table fails and keeps the old rows

    bool IsConnected() const override { return connected; }

    bool Select(const std::string& table, const TDbParams& where, const std::string& orderBy,
                TDbRows& rows, std::string& error) override {
        rows.clear();
        if (!connected) {
            error = "not connected";
            return false;
        }
        auto it = tables.find(table);
        if (it == tables.end())
            return true;
        for (const TDbRow& r : it->second) {
            bool match = std::all_of(where.begin(), where.end(), [&](const auto& p) {
                return r.GetString(p.first) == TDbRow(valueRow(p.first, p.second)).GetString(p.first);
            });
            if (match)
                rows.push_back(r);
        }
        if (!orderBy.empty())
            std::stable_sort(rows.begin(), rows.end(), [&](const TDbRow& a, const TDbRow& b) {
                return a.GetDouble(orderBy) < b.GetDouble(orderBy);
            });
        return true;
    }

    // All tables or none: a failing table leaves every table as it was.
    bool Write(const TDbWrite& write, std::string& error) override {
        for (const TDbTableWrite& w : write)
            if (!connected || w.Table == failRewriteOf) {
                error = "rewrite failed";
                return false;
            }
        for (const TDbTableWrite& w : write)
            apply(w);
        return true;
    }

private:
    void apply(const TDbTableWrite& write) {
        TDbRows& stored = tables[write.Table];
        const TDbRewritePlan plan = PlanRewrite(stored, write);
        std::erase_if(stored, [&](const TDbRow& r) {
            return std::find(plan.Delete.begin(), plan.Delete.end(), r.GetInt("ID")) !=
                   plan.Delete.end();
        });
        for (const TDbRow& changed : plan.Update)
            for (TDbRow& r : stored)
                if (r.GetInt("ID") == changed.GetInt("ID"))
                    for (const auto& [column, value] : changed.Columns())
                        r.Set(column, value);
        stored.insert(stored.end(), plan.Insert.begin(), plan.Insert.end());
    }

    static TDbRow valueRow(const std::string& col, const TDbValue& v) {
        TDbRow r;
        r.Set(col, v);
        return r;
    }
};

// Records the selects in order ("TABLE BY ORDER") and can fail the select of one table.
struct TRecordingDb : TMemoryDb {
    std::vector<std::string> selects;
    std::string failSelectOf;
    bool Select(const std::string& table, const TDbParams& where, const std::string& orderBy,
                TDbRows& rows, std::string& error) override {
        selects.push_back(table + " BY " + orderBy);
        if (table == failSelectOf) {
            error = "no such table";
            return false;
        }
        return TMemoryDb::Select(table, where, orderBy, rows, error);
    }
};
