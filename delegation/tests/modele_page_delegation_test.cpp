// The delegation page's model over states of the manager, without a server
// nor a display: the list's tree and rows, the grid's usable cells and
// assignments, what a click sends, the controls' state, the check of a
// chosen certificate and the page's texts.
#include "delegation/modele_page_delegation.h"

#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;
using enum TypeModeDeLogin;

// The sets' identifiers, and one that no set has.
const TGUID kIdShibboleth = TGUID::Parse("{A1000000-0000-4000-8000-000000000001}"),
            kIdEnt = TGUID::Parse("{A1000000-0000-4000-8000-000000000002}"),
            kIdAdfs = TGUID::Parse("{A1000000-0000-4000-8000-000000000003}"),
            kIdAutre = TGUID::Parse("{A1000000-0000-4000-8000-000000000004}");

size_t PModelePageDelegation(TypeDelegationAuthentification protocole) { return static_cast<size_t>(protocole); }

TypeGestionParametreDelegationAuth JeuDeParametres(TypeDelegationAuthentification protocole, const TGUID& id,
                                                   const QString& nom, bool actif) {
  return TypeGestionParametreDelegationAuth{protocole, id, nom, actif, {}};
}

// CAS (one set allowed) serves the administrative mode; SAML (several) the
// administrative and teachers' modes and spaces 1 and 2; WS-Federation and
// EduConnect nothing. With sets: SAML "Shibboleth" active and "ADFS"
// inactive, CAS "ENT" inactive; SAML's first set serves the administrative mode.
TypeEtatDelegations Etat(bool avecParametres) {
  TypeEtatDelegations e;
  e.ModesDeLoginPossibles[PModelePageDelegation(daCAS)] = {ML_ModeAdministratif};
  e.ModesDeLoginPossibles[PModelePageDelegation(daSAML)] = {ML_ModeAdministratif, ML_ModeEnseignant};
  e.EspacesPossibles[PModelePageDelegation(daSAML)] = {1, 2};
  e.PlusieursParametres[PModelePageDelegation(daSAML)] = true;
  if (!avecParametres) return e;
  e.Parametres = {JeuDeParametres(daSAML, kIdShibboleth, u"Shibboleth"_qs, true),
                  JeuDeParametres(daCAS, kIdEnt, u"ENT"_qs, false),
                  JeuDeParametres(daSAML, kIdAdfs, u"ADFS"_qs, false)};
  e.ModesDeLogin[PModelePageDelegation(daSAML)] = {ML_ModeAdministratif};
  e.Actif[PModelePageDelegation(daSAML)] = true;
  return e;
}

// The grid's rows of the page: its two modes and two spaces.
void AjouterLignes(TModelePageDelegation& modele) {
  modele.AjouterModeDeLogin(ML_ModeAdministratif, u"Admin"_qs);
  modele.AjouterModeDeLogin(ML_ModeEnseignant, u"Prof"_qs);
  modele.AjouterEspace(1, u"E1"_qs);
  modele.AjouterEspace(2, u"E2"_qs);
}

// The list's lines: a protocol row "name" ("name+" when it can add a set),
// a set "  name".
QStringList LignesListe(const TModelePageDelegation& modele) {
  QStringList lignes;
  TTableAffParametreDelegation* table = modele.Table();
  for (int32_t l = 1; l <= table->NombreLignes(); ++l) {
    const TypeAffParametreDelegation a = table->LireArticle(table->LigneEnNumero(l));
    lignes << (a.FNumeroPere == 0 ? a.FNom + (a.FAjoutPossible ? u"+"_qs : QString()) : u"  "_qs + a.FNom);
  }
  return lignes;
}

// Per grid row, its usable protocols' names (the shown ones, then "Aucune")
// and the assigned one's after "=".
QStringList Grille(const TModelePageDelegation& modele) {
  std::vector<TypeDelegationAuthentification> colonnes = ProtocolesAffiches(modele.Etat());
  colonnes.push_back(daAucune);
  const auto nom = [](TypeDelegationAuthentification p) { return p == daAucune ? u"Aucune"_qs : NomProtocole(p); };
  QStringList lignes;
  for (size_t l = 0; l < modele.LignesAffectation().size(); ++l) {
    QStringList usables;
    for (const TypeDelegationAuthentification p : colonnes)
      if (modele.CelluleUtilisable(static_cast<int32_t>(l), p)) usables << nom(p);
    const TypeAffDelegationParEspace& ligne = modele.LignesAffectation()[l];
    lignes << ligne.NomEspace + u':' + usables.join(u',') + u'=' + nom(ligne.TypeDelegation);
  }
  return lignes;
}

// The list's tree: sets under their protocol by name, hidden while their
// protocol row is folded; only protocol rows are cumul rows, with their add
// button while they may define a set.
TEST(TableParametresDelegation, ArbreADeuxNiveaux) {
  auto* table = Creer<TTableAffParametreDelegation>();
  const auto protocole = [&](const QString& nom, bool ajout) {
    TypeAffParametreDelegation l{};
    l.FNom = nom;
    l.FEstDeploye = true;
    l.FAjoutPossible = ajout;
    return table->AjouterArticle(l);
  };
  const auto ensemble = [&](uint32_t pere, const QString& nom) {
    TypeAffParametreDelegation l{};
    l.FNom = nom;
    l.FNumeroPere = pere;
    l.FChampTri = static_cast<int32_t>(table->NombreArticles());
    return table->AjouterArticle(l);
  };
  const auto visibles = [&] {
    std::vector<uint32_t> v;
    for (int32_t l = 1; l <= table->NombreLignes(); ++l) v.push_back(table->LigneEnNumero(l));
    return v;
  };
  const uint32_t saml = protocole(u"SAML"_qs, true), cas = protocole(u"CAS"_qs, false);
  const uint32_t zeta = ensemble(saml, u"Zeta"_qs), ent = ensemble(cas, u"ENT"_qs), alpha = ensemble(saml, u"Alpha"_qs);
  table->Actualiser();
  EXPECT_EQ(visibles(), (std::vector<uint32_t>{cas, ent, saml, alpha, zeta}));
  EXPECT_TRUE(table->ToutEstDeploye());

  bool changer = false;
  std::vector<Cardinal> numeros;
  EXPECT_TRUE(table->Deployer(saml, false, changer, numeros));
  EXPECT_EQ(visibles(), (std::vector<uint32_t>{cas, ent, saml}));
  EXPECT_FALSE(table->ToutEstDeploye());
  TypeInfoCumul infos;
  ASSERT_TRUE(table->GetInfosCumul(saml, infos));
  EXPECT_EQ(std::tuple(infos.Level, infos.LevelMax, infos.EstDeploye, infos.Texte),
            std::tuple(1, 2, false, u"SAML"_qs));
  EXPECT_EQ(infos.BoutonsCumul, std::vector<TypeBoutonCumul>{bcPlus});
  ASSERT_TRUE(table->GetInfosCumul(cas, infos));
  EXPECT_TRUE(infos.BoutonsCumul.empty());
  EXPECT_FALSE(table->GetInfosCumul(zeta, infos));

  table->ToutDeployer(false, changer, numeros);
  EXPECT_EQ(visibles(), (std::vector<uint32_t>{cas, saml}));
  table->ToutDeployer(true, changer, numeros);
  EXPECT_EQ(visibles().size(), 5u);
  table->Free();
}

// The list's rows, the grid's usable cells and assignments and the
// controls over states of the manager.
TEST(ModelePageDelegation, LignesEtCellulesSelonLEtat) {
  struct Cas {
    const char* nom;
    std::function<TypeEtatDelegations()> etat;
    bool publie;
    QStringList liste, grille;
    bool certificat, grilleActive;
  };
  const QStringList grilleSansParametres = {u"Admin:Aucune=Aucune"_qs, u"Prof:Aucune=Aucune"_qs, u"E1:Aucune=Aucune"_qs,
                                            u"E2:Aucune=Aucune"_qs};
  const QStringList grilleAvecParametres = {u"Admin:SAML2,Aucune=SAML2"_qs, u"Prof:SAML2,Aucune=Aucune"_qs,
                                            u"E1:SAML2,Aucune=Aucune"_qs, u"E2:SAML2,Aucune=Aucune"_qs};
  const QStringList listeAvecParametres = {u"Protocole CAS"_qs, u"  ENT"_qs, u"Protocole SAML2+"_qs, u"  ADFS"_qs,
                                           u"  Shibboleth"_qs};
  const Cas table[] = {
      {"no set",
       [] { return Etat(false); },
       false,
       {u"Protocole CAS+"_qs, u"Protocole SAML2+"_qs},
       grilleSansParametres,
       false,
       true},
      {"sets", [] { return Etat(true); }, false, listeAvecParametres, grilleAvecParametres, true, true},
      {"sets, published", [] { return Etat(true); }, true, listeAvecParametres, grilleAvecParametres, false, false},
      // A set of a protocol that serves nothing stays out; an active CAS
      // serves the administrative mode only, and its first set's modes.
      {"CAS active, a WS-Federation set",
       [] {
         TypeEtatDelegations e = Etat(true);
         e.Parametres.append(JeuDeParametres(daWsFed, kIdAutre, u"Fed"_qs, true));
         e.Parametres[1].Actif = true;
         e.Actif[PModelePageDelegation(daCAS)] = true;
         e.Actif[PModelePageDelegation(daWsFed)] = true;
         e.ModesDeLogin[PModelePageDelegation(daSAML)] = {};
         e.ModesDeLogin[PModelePageDelegation(daCAS)] = {ML_ModeAdministratif};
         e.Espaces[PModelePageDelegation(daSAML)] = {2};
         return e;
       },
       false,
       listeAvecParametres,
       {u"Admin:CAS,SAML2,Aucune=CAS"_qs, u"Prof:SAML2,Aucune=Aucune"_qs, u"E1:SAML2,Aucune=Aucune"_qs,
        u"E2:SAML2,Aucune=SAML2"_qs},
       true,
       true},
      // The only active protocol serves nothing: nothing to choose, no certificate.
      {"WS-Federation alone active",
       [] {
         TypeEtatDelegations e = Etat(false);
         e.Actif[PModelePageDelegation(daWsFed)] = true;
         return e;
       },
       false,
       {u"Protocole CAS+"_qs, u"Protocole SAML2+"_qs},
       grilleSansParametres,
       true,
       true},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    TModelePageDelegation modele;
    AjouterLignes(modele);
    modele.Lire(c.etat());
    EXPECT_EQ(LignesListe(modele), c.liste);
    EXPECT_EQ(Grille(modele), c.grille);
    const TypeEtatBoutonsDelegation boutons = modele.EtatBoutons(c.publie);
    EXPECT_EQ(boutons.Certificat, c.certificat);
    EXPECT_EQ(boutons.Grille, c.grilleActive);
  }
}

// A line of the list leads to its row, a set's row to its set, a protocol
// row to its protocol; a set is found again by its identifier.
TEST(ModelePageDelegation, LignesEntreesEtProtocoles) {
  TModelePageDelegation modele;
  EXPECT_EQ(modele.NumeroDeLigne(0), 0u);
  modele.Lire(Etat(true));
  struct Cas {
    int32_t ligne;
    QString entree;  // empty: no set
    std::optional<TypeDelegationAuthentification> protocole;
  };
  const Cas table[] = {
      {0, QString(), daCAS},         {1, u"ENT"_qs, std::nullopt},        {2, QString(), daSAML},
      {3, u"ADFS"_qs, std::nullopt}, {4, u"Shibboleth"_qs, std::nullopt}, {5, QString(), std::nullopt},
      {-1, QString(), std::nullopt},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.ligne);
    const uint32_t numero = modele.NumeroDeLigne(c.ligne);
    EXPECT_EQ(numero == 0, c.ligne < 0 || c.ligne > 4);
    const TypeGestionParametreDelegationAuth* entree = modele.Entree(numero);
    EXPECT_EQ(entree ? entree->Nom : QString(), c.entree);
    if (entree) {
      EXPECT_EQ(modele.NumeroDeParametres(entree->IdParametres), numero);
    }
    EXPECT_EQ(modele.ProtocoleDeLigne(numero), c.protocole);
  }
  EXPECT_EQ(modele.NumeroDeParametres(kIdAutre), 0u);
  EXPECT_EQ(modele.Entree(modele.NumeroDeParametres(kIdAdfs))->IdParametres, kIdAdfs);

  // Read again with fewer sets, the rows are those of the new state.
  TypeEtatDelegations e = Etat(true);
  e.Parametres.removeFirst();
  modele.Lire(e);
  EXPECT_EQ(modele.NumeroDeParametres(kIdShibboleth), 0u);
  EXPECT_EQ(modele.Entree(modele.NumeroDeLigne(3))->Nom, u"ADFS"_qs);
  EXPECT_EQ(modele.Entree(modele.NumeroDeLigne(4)), nullptr);
}

// A click in the grid: an unusable cell changes nothing; a usable one gives
// the row the protocol, and what is sent puts each row under its protocol.
TEST(ModelePageDelegation, ClicsDansLaGrille) {
  struct Cas {
    const char* nom;
    int32_t ligne;
    TypeDelegationAuthentification protocole;
    bool envoye;
    QStringList grille;
  };
  const QStringList avant = {u"Admin:SAML2,Aucune=SAML2"_qs, u"Prof:SAML2,Aucune=Aucune"_qs,
                             u"E1:SAML2,Aucune=Aucune"_qs, u"E2:SAML2,Aucune=Aucune"_qs};
  const Cas table[] = {
      {"teachers to SAML",
       1,
       daSAML,
       true,
       {u"Admin:SAML2,Aucune=SAML2"_qs, u"Prof:SAML2,Aucune=SAML2"_qs, u"E1:SAML2,Aucune=Aucune"_qs,
        u"E2:SAML2,Aucune=Aucune"_qs}},
      {"space 2 to SAML",
       3,
       daSAML,
       true,
       {u"Admin:SAML2,Aucune=SAML2"_qs, u"Prof:SAML2,Aucune=Aucune"_qs, u"E1:SAML2,Aucune=Aucune"_qs,
        u"E2:SAML2,Aucune=SAML2"_qs}},
      {"administrative to none",
       0,
       daAucune,
       true,
       {u"Admin:SAML2,Aucune=Aucune"_qs, u"Prof:SAML2,Aucune=Aucune"_qs, u"E1:SAML2,Aucune=Aucune"_qs,
        u"E2:SAML2,Aucune=Aucune"_qs}},
      {"CAS has no active set", 0, daCAS, false, avant},
      {"WS-Federation serves nothing", 1, daWsFed, false, avant},
      {"row past the end", 4, daAucune, false, avant},
      {"row before the first", -1, daSAML, false, avant},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    TModelePageDelegation modele;
    AjouterLignes(modele);
    modele.Lire(Etat(true));
    EXPECT_EQ(modele.ChoisirAffectation(c.ligne, c.protocole), c.envoye);
    EXPECT_EQ(Grille(modele), c.grille);
  }

  // What is sent: the modes and spaces of each protocol, "Aucune" included.
  TModelePageDelegation modele;
  AjouterLignes(modele);
  modele.Lire(Etat(true));
  ASSERT_TRUE(modele.ChoisirAffectation(3, daSAML));
  const TypeAffectationsDelegation a = modele.Affectations();
  EXPECT_EQ(a.Modes[PModelePageDelegation(daSAML)], (TypeModesDeLogin{ML_ModeAdministratif}));
  EXPECT_EQ(a.Espaces[PModelePageDelegation(daSAML)], (TypeOrdinauxEspaces{2}));
  EXPECT_EQ(a.Modes[PModelePageDelegation(daAucune)], (TypeModesDeLogin{ML_ModeEnseignant}));
  EXPECT_EQ(a.Espaces[PModelePageDelegation(daAucune)], (TypeOrdinauxEspaces{1}));
  for (const TypeDelegationAuthentification p : {daCAS, daWsFed, daEduConnect}) {
    EXPECT_TRUE(a.Modes[PModelePageDelegation(p)].EstVide());
    EXPECT_TRUE(a.Espaces[PModelePageDelegation(p)].EstVide());
  }

  // A row that no protocol's first set serves keeps its protocol on a new read.
  TypeEtatDelegations sansAffectation = Etat(true);
  sansAffectation.ModesDeLogin[PModelePageDelegation(daSAML)] = {};
  modele.Lire(sansAffectation);
  EXPECT_EQ(modele.LignesAffectation()[0].TypeDelegation, daSAML);
  EXPECT_EQ(modele.LignesAffectation()[3].TypeDelegation, daSAML);
}

// A provider that notes each check of a certificate, then accepts or refuses it.
class TFournisseurEssai : public TFournisseurInformationsDelegation {
 public:
  TFournisseurEssai(const QString& nom, bool refuse, QStringList& verifications)
      : TFournisseurInformationsDelegation(TGUID(), nom, true, {}, 0, {}, {}, nullptr),
        FRefuse(refuse),
        FVerifications(verifications) {}
  void VerifierCertificat(ICertificat*) override {
    FVerifications << Nom;
    if (FRefuse) throw Exception(u"Refusé"_qs);
  }

 private:
  bool FRefuse;
  QStringList& FVerifications;
};

// A chosen certificate is checked by each protocol's first active set, in
// the protocols' order; the first that refuses it is named.
TEST(ModelePageDelegation, CertificatVerifieParLesDelegationsActives) {
  struct Jeu {
    TypeDelegationAuthentification protocole;
    const char16_t* nom;
    bool actif;
    bool refuse;
    bool sansFournisseur = false;
  };
  struct Cas {
    const char* nom;
    std::vector<Jeu> jeux;
    QStringList verifications;
    std::optional<QString> refus;
  };
  const Cas table[] = {
      {"no active set", {{daSAML, u"Shibboleth", false, true}}, {}, std::nullopt},
      {"every active set accepts",
       {{daSAML, u"Shibboleth", true, false}, {daCAS, u"ENT", true, false}},
       {u"ENT"_qs, u"Shibboleth"_qs},
       std::nullopt},
      {"the first refusal in the protocols' order",
       {{daSAML, u"Shibboleth", true, true}, {daCAS, u"ENT", true, true}},
       {u"ENT"_qs},
       u"ENT"_qs},
      {"a protocol's first active set only",
       {{daSAML, u"ADFS", false, true}, {daSAML, u"Shibboleth", true, false}, {daSAML, u"Autre", true, true}},
       {u"Shibboleth"_qs},
       std::nullopt},
      {"an active set without provider checks nothing",
       {{daCAS, u"ENT", true, true, true}, {daCAS, u"CAS 2", true, false}, {daSAML, u"Shibboleth", true, true}},
       {u"Shibboleth"_qs},
       u"Shibboleth"_qs},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    QStringList verifications;
    TypeEtatDelegations etat;
    for (const Jeu& j : c.jeux) {
      const QString nom = QString::fromUtf16(j.nom);
      TypeGestionParametreDelegationAuth entree = JeuDeParametres(j.protocole, TGUID(), nom, j.actif);
      if (!j.sansFournisseur)
        entree.FournisseurInformation =
            IPtr<IFournisseurInformationDelegation>(Creer<TFournisseurEssai>(nom, j.refuse, verifications));
      etat.Parametres.append(entree);
    }
    EXPECT_EQ(DelegationRefusantCertificat(etat, nullptr), c.refus);
    EXPECT_EQ(verifications, c.verifications);
  }
}

TEST(ModelePageDelegation, Textes) {
  EXPECT_EQ(NomLigneProtocole(daWsFed), u"Protocole Ws-Federation"_qs);
  EXPECT_EQ(TitreParametresDelegation(daSAML), u"Définir une délégation Protocole SAML2"_qs);
  EXPECT_EQ(QuestionSuppressionDelegation(QString(), u"ENT"_qs),
            u"Confirmez-vous la suppression des paramètres de délégation \"ENT\"?"_qs);
  EXPECT_EQ(QuestionSuppressionDelegation(u"Préfixe"_qs, u"ENT"_qs),
            u"Préfixe\r\n\r\nConfirmez-vous la suppression des paramètres de délégation \"ENT\"?"_qs);
  EXPECT_EQ(TexteExplicationDelegation(QString(), u"Explication"_qs), u"Explication"_qs);
  EXPECT_EQ(TexteExplicationDelegation(u"Préfixe"_qs, u"Explication"_qs), u"Préfixe\r\nExplication"_qs);
}

}  // namespace
}  // namespace orvane
