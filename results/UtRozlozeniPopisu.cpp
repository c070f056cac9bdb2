/*
 * Places chart labels greedily: each label tries its candidate rectangles in order against those
 * already taken. MistaVRadach builds one label's candidates as copies shifted row by row.
 */
#include "results/UtRozlozeniPopisu.h"

std::vector<int> RozmistiPopisy(const std::vector<std::vector<QRectF>>& mista, double mezera) {
    std::vector<int> volba(mista.size(), -1);
    std::vector<QRectF> obsazeno;
    // Half the gap is added on every side, which keeps any two placed labels at least mezera
    // apart; mezera 2 grows a 10×4 box to 12×6.
    const QMarginsF okraj(mezera / 2, mezera / 2, mezera / 2, mezera / 2);
    for (std::size_t i = 0; i < mista.size(); ++i)
        for (std::size_t m = 0; m < mista[i].size(); ++m) {
            const QRectF misto = mista[i][m].marginsAdded(okraj);
            bool volne = true;
            for (const QRectF& jiny : obsazeno)
                if (misto.intersects(jiny)) {
                    volne = false;
                    break;
                }
            if (volne) {
                obsazeno.push_back(misto);
                volba[i] = static_cast<int>(m);
                break;
            }
        }
    return volba;
}

std::vector<QRectF> MistaVRadach(const QRectF& popis, int rows, double krok) {
    std::vector<QRectF> mista;
    for (int r = 0; r < rows; ++r)
        mista.push_back(popis.translated(0, r * krok));
    return mista;
}
