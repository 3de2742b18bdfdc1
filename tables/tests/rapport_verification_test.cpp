#include "tables/rapport_verification.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/contexte_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "tables/exceptions_net.h"
#include "tables/tests/tables_essai.h"
#include "testing/tables_client_serveur_essai.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::FluxEssai;
using test::LigneCS;
using test::TNetXiEssai;
using test::TXiEssaiCS;

// A server table and a console table holding the same identifiers under
// other local numbers.
struct DeuxCotes {
  test::TableNetEssai cote1;
  test::TableNetEssai cote2;
  TXiEssaiCS* serveur = cote1.xi;
  TXiEssaiCS* console = cote2.xi;
  TNetXiEssai* netConsole = cote2.net.get();
  DeuxCotes() {
    for (Cardinal ident : {10u, 20u, 30u}) serveur->Ajouter(LigneCS(QString::number(ident), 0, 0, ident));
    console->Ajouter(LigneCS(u"autre"_qs, 0, 0, 99));
    for (Cardinal ident : {30u, 20u, 10u}) console->Ajouter(LigneCS(QString::number(ident), 0, 0, ident));
  }
};

class RapportVerification : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosRapportsVerification();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  // Writes the report, then reads it back as an object with the console's
  // tables named in the context.
  static IPtr<IInterface> Relire(TRapportVerificationListeNumeros* rapport, TNetXi* netConsole,
                                 const QByteArray& alterer = {}) {
    FluxEssai flux;
    flux.F()->EcrireObjet(rapport, TFSTout::Classe());
    QByteArray octets = flux.Octets();
    if (!alterer.isEmpty()) octets = alterer;
    FluxEssai lecture(octets);
    const IPtr<IContexteSerialisation> contexte(Creer<TContexteSerialisation>());
    if (netConsole) contexte->SetObjetNomme(netConsole->Nom(), netConsole);
    lecture.F()->SetContexte(contexte.get());
    return lecture.F()->LireObjet(TFSTout::Classe());
  }
};

TEST_F(RapportVerification, NumerosTraduitsParLesIdentifiants) {
  DeuxCotes d;
  const Cardinal s10 = d.serveur->NumeroDeIdent(10);
  const Cardinal s30 = d.serveur->NumeroDeIdent(30);
  const IPtr<IInterface> garde(
      Creer<TRapportVerificationListeNumeros>(true, d.serveur, std::vector<Cardinal>{s30, 0, s10}));
  auto* rapport = dynamic_cast<TRapportVerificationListeNumeros*>(garde.get());
  const IPtr<IInterface> lu = Relire(rapport, d.netConsole);
  auto* relu = dynamic_cast<TRapportVerificationListeNumeros*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->FTable, d.console);
  EXPECT_EQ(relu->FNumeros, (std::vector<Cardinal>{d.console->NumeroDeIdent(30), 0, d.console->NumeroDeIdent(10)}));
}

TEST_F(RapportVerification, RefusDesNumerosEtDesTablesInconnus) {
  DeuxCotes d;
  // A number without an article cannot be written.
  {
    const IPtr<IInterface> garde(Creer<TRapportVerificationListeNumeros>(
        true, d.serveur, std::vector<Cardinal>{d.serveur->NumeroDeIdent(10) + 500}));
    FluxEssai flux;
    EXPECT_THROW(flux.F()->EcrireObjet(garde.get(), TFSTout::Classe()), EExceptionArticleInexistant);
  }
  // An identifier that the console does not know.
  d.serveur->Ajouter(LigneCS(u"40"_qs, 0, 0, 40));
  const IPtr<IInterface> garde(
      Creer<TRapportVerificationListeNumeros>(true, d.serveur, std::vector<Cardinal>{d.serveur->NumeroDeIdent(40)}));
  auto* rapport = dynamic_cast<TRapportVerificationListeNumeros*>(garde.get());
  EXPECT_THROW(Relire(rapport, d.netConsole), EExceptionArticleInexistant);
  // A table name that the reader did not name.
  EXPECT_THROW(Relire(rapport, nullptr), EExceptionLectureStream);
  // A negative count.
  FluxEssai flux;
  flux.F()->EcrireObjet(rapport, TFSTout::Classe());
  QByteArray octets = flux.Octets();
  octets.chop(8);
  octets.append(QByteArray::fromHex("ffffffff"));
  EXPECT_THROW(Relire(rapport, d.netConsole, octets), EExceptionLectureStream);
  // A count beyond the bytes: the reading stops at the end of the stream.
  octets.chop(4);
  octets.append(QByteArray::fromHex("ffffff7f"));
  EXPECT_ANY_THROW(Relire(rapport, d.netConsole, octets));
}

TEST_F(RapportVerification, FiltrageDesArticlesExistants) {
  DeuxCotes d;
  const Cardinal a = d.serveur->NumeroDeIdent(10);
  const Cardinal b = d.serveur->NumeroDeIdent(20);
  const Cardinal c = d.serveur->NumeroDeIdent(30);
  d.serveur->SupprimerArticle(b);
  const IPtr<IInterface> garde(
      Creer<TRapportVerificationListeNumeros>(true, d.serveur, std::vector<Cardinal>{c, b, a, c, 0}));
  auto* rapport = dynamic_cast<TRapportVerificationListeNumeros*>(garde.get());
  rapport->FiltrerArticlesExistants();
  EXPECT_EQ(rapport->FNumeros, (std::vector<Cardinal>{a, c}));
}

}  // namespace
}  // namespace orvane
