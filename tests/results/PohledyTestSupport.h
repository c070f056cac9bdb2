// Small synthetic fields for the result-view tests: every node's temperature and
// solidification values follow a formula of its indices, so a test knows each value.
#pragma once

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UtGrafKontext.h"

#include <QPointF>
#include <qcustomplot.h>

#include <vector>

namespace restest {

// Temperature of node (i, j, k): the digits name the node.
inline double TUzlu(int i, int j, int k) {
    return 1000.0 + 100.0 * i + 10.0 * j + k;
}
// Solidus and liquidus position (mm) and local time (s) of node (i, j).
inline double SolidusUzlu(int i, int j) {
    return 5000.0 + 100.0 * i + 10.0 * j;
}
inline double LikvidusUzlu(int i, int j) {
    return 2000.0 + 100.0 * i + 10.0 * j;
}
inline double CasUzlu(int i, int j) {
    return 300.0 + 10.0 * i + j;
}

// A field of nw x nh x nz nodes filled by the formulas above.
inline TTemperatureFile PoleUzlu(int nw, int nh, int nz, double dz = 20.0) {
    TTemperatureFile pole;
    pole.Reset({nw, nh, nz, 10.0, 10.0, dz, 250.0}, {}, 0.0);
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j) {
            for (int k = 0; k < nz; ++k)
                pole.SetT(i, j, k, TUzlu(i, j, k));
            pole.SetFronta(i, j, TTemperatureFile::FrontaSolidu,
                           TPolohaFronty::V(SolidusUzlu(i, j)));
            pole.SetFronta(i, j, TTemperatureFile::FrontaLikvidu,
                           TPolohaFronty::V(LikvidusUzlu(i, j)));
            pole.PoleTuhnuti(i, j, 2) = CasUzlu(i, j);
        }
    return pole;
}

// A field whose counts claim more nodes than its arrays hold (a count set without
// resizing), and one without any node.
inline TTemperatureFile PoleVetsiNezPole() {
    TTemperatureFile pole = PoleUzlu(2, 2, 2);
    pole.nw = 40;
    pole.nh = 30;
    pole.nz = 500;
    return pole;
}

inline TSlab SlabPohledu(int nw = 5, int nh = 4, int nz = 3) {
    TSlab s;
    s.Width = 100.0;
    s.Height = 40.0;
    s.dw = 10.0;
    s.dh = 10.0;
    s.dz = 20.0;
    s.nw = nw;
    s.nh = nh;
    s.nz = nz;
    return s;
}

inline TGrafKontext KontextPohledu() {
    TGrafKontext k;
    k.DecSep = ',';
    k.Meltage = "T123";
    k.CastSpeed = 1.0;
    k.Level = 100.0;
    k.OdlitaDelka = 12.5;
    k.OdlitaDelkaStart = 2.0;
    k.TSolidus = 1450.0;
    k.Tlikvidus = 1510.0;
    k.Width = 100.0;
    k.Height = 40.0;
    k.Odlitadelka = 7.0;
    k.Delka = 30000.0;
    k.CrystHeight = 900.0;
    k.Radius = 8000.0;
    k.StraightPart = 4000.0;
    k.CurvePart = 2000.0;
    for (int n = 0; n < 12; ++n)
        k.KotaEnd[static_cast<std::size_t>(n)] = 1000.0 * (n + 1);
    return k;
}

inline std::vector<QPointF> BodyRady(const QCPGraph* rada) {
    std::vector<QPointF> body;
    for (auto it = rada->data()->constBegin(); it != rada->data()->constEnd(); ++it)
        body.emplace_back(it->key, it->value);
    return body;
}

} // namespace restest
