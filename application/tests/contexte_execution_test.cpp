/*
 * Checks where an execution context gets its identifier and what the context object then answers.
 * The factory is run against a replaced command line, which is state shared by the whole program,
 * so a scoped object sets it before the call and clears it afterwards. A table of cases fixes the
 * order: the identifier passed in, then the command-line switch, then the default value, then
 * either no context or an exception. The last test builds the object directly and reaches it
 * through its interfaces.
 */
#include "application/identite/contexte_execution.h"

#include "foundation/values/ligne_de_commande.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {
namespace {

// The program's parameters for the life of the object.
class TParametresProgramme {
 public:
  // Scopes of this type do not nest: the destructor clears the replacement instead of putting an
  // earlier list back.
  explicit TParametresProgramme(const QStringList& parametres) { TLigneDeCommande::RemplacerParametres(parametres); }
  ~TParametresProgramme() { TLigneDeCommande::RemplacerParametres(std::nullopt); }
};

TEST(CreerContexteExecution, SourcesDansLOrdre) {
  const QString programme = u"/opt/orvane/AdminServeur"_qs;
  const QString parDefaut = u"{28B411DE-0A9F-6EE4-F4AC-0E7AA95CA313}"_qs;
  struct Cas {
    const char* nom;
    QStringList parametres;
    QString identifiant;
    bool parDefautSiAbsent;
    bool aucunSiAbsent;
    // Null: no context.
    QString attendu;
  };
  // The three default-value cases show that the value follows the program's path without regard to
  // case: /OPT/Orvane/adminserveur gives the same GUID as /opt/orvane/AdminServeur, while
  // /srv/autre gives another.
  const std::vector<Cas> cas = {
      {"l'identifiant donné passe avant le commutateur",
       {programme, u"-Serveur"_qs, u"srv1"_qs},
       u"donné"_qs,
       true,
       true,
       u"donné"_qs},
      {"le commutateur", {programme, u"/Serveur"_qs, u"srv1"_qs}, QString(), true, true, u"srv1"_qs},
      {"le commutateur avant la valeur par défaut",
       {programme, u"-Serveur"_qs, u"srv2"_qs},
       QString(),
       true,
       false,
       u"srv2"_qs},
      {"la valeur par défaut", {programme}, QString(), true, false, parDefaut},
      {"la valeur par défaut ignore la casse", {u"/OPT/Orvane/adminserveur"_qs}, QString(), true, false, parDefaut},
      {"un autre dossier, une autre valeur",
       {u"/srv/autre/AdminServeur"_qs},
       QString(),
       true,
       false,
       u"{A39AF2D9-D3E6-74F2-AD30-DE34DB137EE8}"_qs},
      {"aucun contexte", {programme, u"-Autre"_qs, u"x"_qs}, QString(), false, true, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Built inside the loop so that the parameters are cleared between cases, including on the
    // continue below or when an ASSERT leaves the test.
    TParametresProgramme parametres(c.parametres);
    IPtr<IContexteExecution> contexte =
        CreerContexteExecution(u"Serveur"_qs, GCE_Planning, c.identifiant, c.parDefautSiAbsent, c.aucunSiAbsent);
    if (c.attendu.isNull()) {
      EXPECT_FALSE(contexte);
      continue;
    }
    ASSERT_TRUE(contexte);
    EXPECT_EQ(contexte->Identifiant(), c.attendu);
    EXPECT_EQ(contexte->Genre(), GCE_Planning);
  }
}

TEST(CreerContexteExecution, SansSourceNiRepliLeve) {
  TParametresProgramme parametres({u"/opt/orvane/AdminServeur"_qs});
  try {
    // With both flags false and nothing but the program's path on the command line, no source is
    // left, and the factory must throw rather than return null.
    CreerContexteExecution(u"Serveur"_qs, GCE_Serveur, QString(), false, false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), u"ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !"_qs);
  }
}

TEST(TContexteExecution, ComplementEtInterface) {
  EXPECT_EQ(IContexteExecution::IID.ToString(), u"{E6DCE300-4977-43EE-B67C-2FAC5A354AB8}"_qs);
  // Held as a plain IInterface so that the next line has to find IContexteExecution by querying
  // the object.
  IPtr<IInterface> objet = static_cast<IContexteExecution*>(Creer<TContexteExecution>(GCE_Serveur, u"srv"_qs));
  IPtr<IContexteExecution> contexte = Interroger<IContexteExecution>(objet);
  ASSERT_TRUE(contexte);
  EXPECT_TRUE(contexte->GetComplement().isEmpty());
  contexte->SetComplement(u"libre"_qs);
  EXPECT_EQ(contexte->GetComplement(), u"libre"_qs);
  EXPECT_EQ(contexte->Identifiant(), u"srv"_qs);
  EXPECT_EQ(contexte->Genre(), GCE_Serveur);
}

}  // namespace
}  // namespace orvane
