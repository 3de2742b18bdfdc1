// The connected users as the display table builds them from a server's
// rows: the tree (relay groups, mode headers, the rows under them), the
// column texts, the order of rows, and what the page does with selected
// rows.
#include "pages/publication/affichage_liste_utilisateur_connecte.h"

#include "foundation/values/date_time.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace orvane {
namespace {

using TCUC = TypeColonneUtilisateurConnecte;
using Statut = TypeStatutConnexion;

// The table's clock is fixed to this instant, so the expected durations do not depend on when the
// tests run.
const TDateTime kMaintenant = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0);

// Relay numbers start from 0x100 while row sessions count up from 1: Relais(1) uses 257, a number
// that a session reaches only at the 257th row built.
TGUID Relais(uint32_t n) { return test::SessionUtilisateurConnecteEssai(0x100 + n); }

// Builds one server row by chained calls. The constructor gives a direct client with the right to
// modify, and each setter changes just what its case is about and returns the row itself, so a
// test line shows only what differs from that default.
struct Ligne {
  TypeAffUtilisateurConnecte l;

  Ligne(const QString& poste, const QString& identite, uint8_t mode = 0) {
    // The counter is shared by all the tests of the process, so a row's session number depends on
    // what was built before it. Tests compare with the row's own IdSession, not with a literal.
    static uint32_t session = 0;
    l.ConnexionDirecte = true;
    l.IdSession = test::SessionUtilisateurConnecteEssai(++session);
    l.GenreClient = GAI_Client;
    l.Statut = Statut::AutoriseModif;
    l.Produit = POV_VELMO;
    l.Poste = poste;
    l.StrIdentite = identite;
    l.GenreUtilisateur = mode;
  }
  // A client keeps its relay's identifier in the same field where EstRelais puts the relay's own.
  // Equal values in that field are what tie a client to its relay.
  Ligne& ParRelais(const TGUID& relais) {
    l.ConnexionDirecte = false;
    l.IdentifiantPasserelle = relais;
    return *this;
  }
  Ligne& EstRelais(const TGUID& identifiant) {
    l.GenreClient = GAI_Relais;
    l.IdentifiantPasserelle = identifiant;
    return *this;
  }
  Ligne& Genre(TypeGenreApplicationOrvane genre) {
    l.GenreClient = genre;
    return *this;
  }
  Ligne& Etat(Statut statut) {
    l.Statut = statut;
    return *this;
  }
  Ligne& Base(const QString& base, TypeGenreBaseDemandee genre) {
    l.StrBase = base;
    l.GenreBaseDemandee = genre;
    return *this;
  }
  // A row on which this is not called keeps the default connection time, which the duration column
  // shows as "-".
  Ligne& Connexion(TDateTime heure) {
    l.HeureConnexion = heure;
    return *this;
  }
  Ligne& Version(TypeProduitOrvane produit, const QString& version) {
    l.Produit = produit;
    l.StrVersion = version;
    return *this;
  }
  // The implicit conversion lets rows built by chained calls stand directly in vectors of
  // TypeAffUtilisateurConnecte.
  operator TypeAffUtilisateurConnecte() const { return l; }
};

// Gives each test a new table with a fixed clock and a test service that holds the rows. Rows
// normally go in through Remplir and are read back by displayed line, which counts from 1 and must
// be turned into an article number first.
class AffichageUtilisateursConnectes : public testing::Test {
 protected:
  AffichageUtilisateursConnectes() {
    table_->Horloge = [] { return kMaintenant; };
    // Workstation, then user: the trees expected below rely on this order.
    table_->SetColonnesTri({TCUC::TCUC_Poste, TCUC::TCUC_NomUtil});
  }
  // The table is a bare pointer and must be freed here; the service is released by its IPtr
  // afterwards, as a member.
  ~AffichageUtilisateursConnectes() override { table_->Free(); }

  void Remplir(const std::vector<TypeAffUtilisateurConnecte>& lignes) {
    // The rows are placed in the service and not in the table, so that they go through the same
    // reading as a server's rows.
    service_->lignes.assign(lignes.begin(), lignes.end());
    table_->Remplir(service_.get());
  }
  TypeAffUtilisateurConnecte LigneAffichee(int32_t ligne) const {
    return table_->LireArticle(table_->LigneEnNumero(ligne));
  }
  // The shown lines, indented by depth: "[mode]" a mode header, "<...>" a
  // relay's group row, else "workstation | user".
  QStringList Arbre() const {
    QStringList lignes;
    for (int32_t l = 1; l <= table_->NombreLignes(); ++l) {
      const Cardinal numero = table_->LigneEnNumero(l);
      const TypeAffUtilisateurConnecte c = table_->LireArticle(numero);
      int32_t profondeur = 0;
      // Climbs from parent to parent until 0, which means no parent. Grouped by mode, PC-2 climbs
      // to RELAIS-A, then to [Administratif], then to 0: depth 2, so four spaces.
      for (Cardinal p = c.Pere; p != 0; p = table_->LireArticle(p).Pere) ++profondeur;
      QString texte = c.StrAffiche[TCUC::TCUC_Poste] + u" | "_qs + c.StrAffiche[TCUC::TCUC_NomUtil];
      // A mode header shows only its mode, so its text replaces the one built above. A relay's
      // group row keeps that text inside chevrons, and a relay without clients is no group row and
      // stays bare.
      if (c.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_mode)
        texte = u"["_qs + c.StrAffiche[TCUC::TCUC_Mode] + u"]"_qs;
      if (c.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_relais) texte = u"<"_qs + texte + u">"_qs;
      lignes << QString(2 * profondeur, u' ') + texte;
    }
    return lignes;
  }
  // Asks for the text of one column directly, without putting the row in the table. The number of
  // clients, which the tree would otherwise supply, is given by the caller.
  QString Texte(const TypeAffUtilisateurConnecte& l, TCUC colonne, int32_t clients = 0) const {
    return table_->TexteColonne(l, colonne, clients, kMaintenant);
  }

  TAffichageListeUtilisateurConnecte* table_ = Creer<TAffichageListeUtilisateurConnecte>();
  IPtr<test::TServiceInfosServeurEssai> service_ = Creer<test::TServiceInfosServeurEssai>();
};

// A relay with three clients of two modes, a relay without clients, a
// direct client and a client whose relay sent no row of its own.
std::vector<TypeAffUtilisateurConnecte> Reseau() {
  // The order is mixed on purpose for the tree: PC-3 and PC-1 come before the row of their relay
  // RELAIS-A, and PC-2 after it. The tree must not depend on a relay arriving before its clients.
  return {
      Ligne(u"PC-3"_qs, u"Durand"_qs).ParRelais(Relais(1)),
      Ligne(u"RELAIS-B"_qs, QString()).EstRelais(Relais(2)),
      Ligne(u"PC-9"_qs, u"Zoé"_qs, 2),
      Ligne(u"PC-1"_qs, u"Albert"_qs, 1).ParRelais(Relais(1)),
      Ligne(u"PC-5"_qs, u"Orphelin"_qs).ParRelais(Relais(3)),
      Ligne(u"RELAIS-A"_qs, QString()).EstRelais(Relais(1)),
      Ligne(u"PC-2"_qs, u"Martin"_qs).ParRelais(Relais(1)),
  };
}

TEST_F(AffichageUtilisateursConnectes, TheTreeOfRelaysAndModes) {
  struct Cas {
    const char* nom;
    bool parMode;
    QStringList arbre;
  };
  // PC-5 names relay 3, which has no row, so it is placed as a direct client would be. Grouped by
  // mode, RELAIS-A appears once under each mode of its clients, here Administratif and Enseignant,
  // and both rows announce the relay's 3 connections in total, not the 2 and 1 shown beneath them.
  const Cas cas[] = {
      {"sans regroupement",
       false,
       {u"PC-5 | Orphelin"_qs, u"PC-9 | Zoé"_qs, u"<RELAIS-A | Relais (3 connexions)>"_qs, u"  PC-1 | Albert"_qs,
        u"  PC-2 | Martin"_qs, u"  PC-3 | Durand"_qs, u"RELAIS-B | Relais (aucune connexion)"_qs}},
      {"par mode",
       true,
       {u"[Administratif]"_qs, u"  PC-5 | Orphelin"_qs, u"  <RELAIS-A | Relais (3 connexions)>"_qs,
        u"    PC-2 | Martin"_qs, u"    PC-3 | Durand"_qs, u"  RELAIS-B | Relais (aucune connexion)"_qs,
        u"[Enseignant]"_qs, u"  <RELAIS-A | Relais (3 connexions)>"_qs, u"    PC-1 | Albert"_qs, u"[Vie scolaire]"_qs,
        u"  PC-9 | Zoé"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The grouping is set before the filling that builds the tree. The same table serves both
    // cases, so the second filling must also replace the first tree entirely.
    table_->SetRegroupementParMode(c.parMode);
    Remplir(Reseau());
    EXPECT_EQ(Arbre(), c.arbre) << Arbre().join(u'\n').toStdString();
    // Group rows as the list draws them: a relay one level below the mode headers.
    for (int32_t l = 1; l <= table_->NombreLignes(); ++l) {
      const Cardinal numero = table_->LigneEnNumero(l);
      const TypeAffUtilisateurConnecte r = table_->LireArticle(numero);
      TypeInfoCumul infos;
      const bool cumul = table_->GetInfosCumul(numero, infos);
      // GetInfosCumul answers true for group rows alone, so its result must agree with the row's
      // GenreCumul on every displayed line.
      EXPECT_EQ(cumul, r.GenreCumul != TypeGenreCumulUtilisateurConnecte::gcuc_aucun) << l;
      if (r.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_relais) {
        EXPECT_EQ(infos.Level, c.parMode ? 2 : 1);
        // The deepest level is one below the relay's own, for its clients: 2 without mode headers,
        // 3 with them.
        EXPECT_EQ(infos.LevelMax, c.parMode ? 3 : 2);
        EXPECT_TRUE(infos.EstDeploye);
        // RELAIS-A is the only relay with clients, hence the only one that can be a group row.
        EXPECT_EQ(r.IdentifiantPasserelle, Relais(1));
      }
      if (r.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_mode) {
        EXPECT_EQ(infos.Level, 1);
        EXPECT_EQ(infos.Texte, r.StrAffiche[TCUC::TCUC_Mode]);
      }
    }
  }
  // Folding a relay hides its clients.
  table_->SetRegroupementParMode(false);
  Remplir(Reseau());
  bool changer = false;
  std::vector<Cardinal> numeros;
  table_->Deployer(table_->LigneEnNumero(3), false, changer, numeros);
  EXPECT_EQ(table_->NombreLignes(), 4);
}

// Any error leaves the table empty, without a source too; rows beyond the
// cap are dropped.
TEST_F(AffichageUtilisateursConnectes, AnErrorLeavesTheTableEmptyAndRowsAreCapped) {
  Remplir(Reseau());
  // Makes sure the table is full first, so that the zeros below come from the failure and not from
  // a table that was never filled.
  ASSERT_EQ(table_->NombreLignes(), 7);
  service_->enPanne = true;
  table_->Remplir(service_.get());
  EXPECT_EQ(table_->NombreLignes(), 0);
  EXPECT_EQ(table_->NombreArticles(), 0);
  service_->enPanne = false;
  // Filled again before the null source, for the same reason.
  Remplir(Reseau());
  table_->Remplir(nullptr);
  EXPECT_EQ(table_->NombreLignes(), 0);

  table_->SetNombreMaxLignes(3);
  // D is last both in arrival and in sort order, so it is the row beyond the cap of 3 either way.
  Remplir({Ligne(u"A"_qs, u"a"_qs), Ligne(u"B"_qs, u"b"_qs), Ligne(u"C"_qs, u"c"_qs), Ligne(u"D"_qs, u"d"_qs)});
  EXPECT_EQ(Arbre(), (QStringList{u"A | a"_qs, u"B | b"_qs, u"C | c"_qs}));
  // The service keeps the filters it was asked for: executable clients only.
  EXPECT_EQ(service_->filtres, TypeFiltresAffSession{TypeFiltreAffSession::FAS_ClientExecutable});
}

TEST_F(AffichageUtilisateursConnectes, ColumnTexts) {
  struct Cas {
    const char* nom;
    TypeAffUtilisateurConnecte ligne;
    TCUC colonne;
    QString attendu;
    // Number of clients passed for a relay's row: 0, 1 and 3 reach the three forms "aucune
    // connexion", "1 connexion" and "3 connexions".
    int32_t clients = 0;
    // Exclusive mode of the server, which is distinct from the ModeExclusif of the row.
    bool serveurExclusif = false;
  };
  const Ligne client(u"PC-1 : 10.0.0.1"_qs, u"Dupont"_qs, 1);
  const Ligne relais = Ligne(u"RELAIS"_qs, QString()).EstRelais(Relais(1));
  using G = TypeGenreBaseDemandee;
  // Durations are worked out from kMaintenant: minus 1 day and 3/24 gives "1 jour03:00:00", minus
  // 2 days and 5/86400 gives "2 jours00:00:05", with no space after the day part, and minus 0.5
  // gives "12:00:00" with no day part. A row still NonAutorise has an empty duration even with a
  // connection time, whereas an authorised row without a time shows "-". A local base shows the
  // same text with or without a name.
  const Cas cas[] = {
      {"poste", client, TCUC::TCUC_Poste, u"PC-1 : 10.0.0.1"_qs},
      {"utilisateur", client, TCUC::TCUC_NomUtil, u"Dupont"_qs},
      {"utilisateur absent", Ligne(u"P"_qs, QString()), TCUC::TCUC_NomUtil, u"Non disponible"_qs},
      {"relais sans client", relais, TCUC::TCUC_NomUtil, u"Relais (aucune connexion)"_qs},
      {"relais 1 client", relais, TCUC::TCUC_NomUtil, u"Relais (1 connexion)"_qs, 1},
      {"relais 3 clients", relais, TCUC::TCUC_NomUtil, u"Relais (3 connexions)"_qs, 3},
      {"serveur HTTP", Ligne(u"P"_qs, u"x"_qs).Genre(GAI_ServeurHttp), TCUC::TCUC_NomUtil, u"VELMO.net"_qs},
      {"base relais", relais, TCUC::TCUC_Base, u"-"_qs},
      {"base publiée", Ligne(u"P"_qs, u"x"_qs).Base(u"B1"_qs, G::GBD_BasePubliee), TCUC::TCUC_Base, u"B1"_qs},
      {"base année", Ligne(u"P"_qs, u"x"_qs).Base(u"2025"_qs, G::GBD_BaseAnneePrecedente), TCUC::TCUC_Base,
       u"Année 2025"_qs},
      {"archive", Ligne(u"P"_qs, u"x"_qs).Base(u"01/02"_qs, G::GBD_BaseArchive), TCUC::TCUC_Base,
       u"Archive du 01/02"_qs},
      {"sauvegarde", Ligne(u"P"_qs, u"x"_qs).Base(u"03/04"_qs, G::GBD_BaseSauvegarde), TCUC::TCUC_Base,
       u"Sauvegarde du 03/04"_qs},
      {"locale", Ligne(u"P"_qs, u"x"_qs).Base(u"L"_qs, G::GBD_BaseLocaleClient), TCUC::TCUC_Base,
       u"Base locale au client"_qs},
      {"locale sans nom", Ligne(u"P"_qs, u"x"_qs).Base(QString(), G::GBD_BaseLocaleClient), TCUC::TCUC_Base,
       u"Base locale au client"_qs},
      {"base absente", Ligne(u"P"_qs, u"x"_qs), TCUC::TCUC_Base, u"Non disponible"_qs},
      {"mode enseignant", client, TCUC::TCUC_Mode, u"Enseignant"_qs},
      {"mode vie scolaire", Ligne(u"P"_qs, u"x"_qs, 2), TCUC::TCUC_Mode, u"Vie scolaire"_qs},
      {"mode relais", relais, TCUC::TCUC_Mode, u"-"_qs},
      {"mode service web", Ligne(u"P"_qs, u"x"_qs).Genre(GAI_ServiceWeb), TCUC::TCUC_Mode, u"-"_qs},
      {"état échange", Ligne(u"P"_qs, u"x"_qs).Genre(GAI_ClientEchangeData).Etat(Statut::NonAutorise),
       TCUC::TCUC_EtatCnx, u"Connecté"_qs},
      {"état exclusif",
       [] {
         // Ligne has no setter for ModeExclusif, so the field is set by hand in a lambda called on
         // the spot.
         Ligne l(u"P"_qs, u"x"_qs);
         l.l.ModeExclusif = true;
         return l;
       }(),
       TCUC::TCUC_EtatCnx, u"Connecté en mode usage exclusif"_qs, 0, true},
      {"consultation temporaire", Ligne(u"P"_qs, u"x"_qs).Etat(Statut::AutoriseModifRestreinte), TCUC::TCUC_EtatCnx,
       u"En consultation temporaire"_qs, 0, true},
      {"modification", Ligne(u"P"_qs, u"x"_qs), TCUC::TCUC_EtatCnx, u"Connecté en modification"_qs},
      {"consultation", Ligne(u"P"_qs, u"x"_qs).Etat(Statut::AutoriseConsult), TCUC::TCUC_EtatCnx,
       u"Connecté en consultation"_qs, 0, true},
      {"en cours", Ligne(u"P"_qs, u"x"_qs).Etat(Statut::DemandeInvite), TCUC::TCUC_EtatCnx, u"Connexion en cours"_qs},
      {"durée inconnue", client, TCUC::TCUC_DureeCnx, u"-"_qs},
      {"durée 1 jour", Ligne(u"P"_qs, u"x"_qs).Connexion(kMaintenant - 1 - 3.0 / 24), TCUC::TCUC_DureeCnx,
       u"1 jour03:00:00"_qs},
      {"durée 2 jours", Ligne(u"P"_qs, u"x"_qs).Connexion(kMaintenant - 2 - 5.0 / 86400), TCUC::TCUC_DureeCnx,
       u"2 jours00:00:05"_qs},
      {"durée heures", Ligne(u"P"_qs, u"x"_qs).Etat(Statut::AutoriseConsult).Connexion(kMaintenant - 0.5),
       TCUC::TCUC_DureeCnx, u"12:00:00"_qs},
      {"durée en connexion", Ligne(u"P"_qs, u"x"_qs).Etat(Statut::NonAutorise).Connexion(kMaintenant - 1),
       TCUC::TCUC_DureeCnx, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // TexteColonne takes no argument for the server's mode, so the mode is set on the service and
    // the table is filled again before each text is asked for.
    service_->modeExclusif = c.serveurExclusif;
    table_->Remplir(service_.get());
    EXPECT_EQ(Texte(c.ligne, c.colonne, c.clients), c.attendu);
  }
}

// The application column: the version part of the text with the versions
// flag, nothing without it.
TEST_F(AffichageUtilisateursConnectes, TheApplicationVersion) {
  struct Cas {
    QString version;
    QString attendu;
  };
  // These results fit one rule: at most five characters are kept before the first hyphen, then the
  // hyphen and all that follows. In "VELMO 2024 - 2024.0.3.1" the five are "2024" and its space,
  // which drops the product name. "ABCDE-1" has just five and stays whole, "ABCDEF-1" loses its A,
  // and a text without a hyphen is unchanged.
  const Cas cas[] = {
      {u"VELMO 2024 - 2024.0.3.1"_qs, u"2024 - 2024.0.3.1"_qs},
      {u"BRL - 2.0"_qs, u"BRL - 2.0"_qs},
      {u"ABCDE-1"_qs, u"ABCDE-1"_qs},
      {u"ABCDEF-1"_qs, u"BCDEF-1"_qs},
      {u"XABCDEF-1"_qs, u"BCDEF-1"_qs},
      {u"2024.0.3"_qs, u"2024.0.3"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteVersionUtilisateurConnecte(c.version), c.attendu) << c.version.toStdString();
  const Ligne l = Ligne(u"P"_qs, u"x"_qs).Version(POV_VELMO, u"VELMO 2024 - 2024.0.3.1"_qs);
  EXPECT_EQ(Texte(l, TCUC::TCUC_Appli), QString());
  table_->SetAvecVersions(true);
  // The column's text and the parsed version are read from the displayed row, so the table must be
  // filled after the flag is set.
  Remplir({l});
  EXPECT_EQ(LigneAffichee(1).StrAffiche[TCUC::TCUC_Appli], u"2024 - 2024.0.3.1"_qs);
  // The numbers are those of the shortened text: 2024 before the hyphen, then 2024, 0, 3 and 1.
  EXPECT_EQ(LigneAffichee(1).Version, (TypeVersion{2024, 2024, 0, 3, 1}));
}

// Each sort column in its direction, then the user, then the duration.
TEST_F(AffichageUtilisateursConnectes, TheOrderOfRows) {
  // Set before the filling so that the application case has versions to compare.
  table_->SetAvecVersions(true);
  // Mixed letter case and two users named Albert are deliberate: the first shows that case does
  // not count in the order, the second that the duration separates equal users.
  const std::vector<TypeAffUtilisateurConnecte> lignes = {
      Ligne(u"B"_qs, u"dupont"_qs).Connexion(kMaintenant - 0.1).Version(POV_VELMO, u"V - 2.0"_qs),
      Ligne(u"a"_qs, u"Martin"_qs).Connexion(kMaintenant - 0.3).Version(POV_BRELCAM, u"V - 9.0"_qs),
      Ligne(u"C"_qs, u"Albert"_qs).Connexion(kMaintenant - 0.2).Version(POV_VELMO, u"V - 10.0"_qs),
      Ligne(u"D"_qs, u"Albert"_qs).Connexion(kMaintenant - 0.05).Version(POV_VELMO, u"V - 1.0"_qs),
  };
  struct Cas {
    const char* nom;
    std::vector<TCUC> colonnes;
    // One direction for each of two sort levels, 1 ascending and -1 descending; the cases change
    // only the first.
    TypeSensTris sens;
    QString postes;
  };
  // By user, D comes before C because both are Albert and D has been connected for 0.05 day
  // against 0.2; dupont and Martin follow. Without any column the same two last criteria remain,
  // so the order is the same. By application, a comes first by its product, then versions compare
  // as numbers: 1.0, 2.0, 10.0 gives D, B, C, where a comparison of texts would put 10.0 before
  // 2.0.
  const Cas cas[] = {
      {"poste", {TCUC::TCUC_Poste}, {1, 1}, u"aBCD"_qs},
      {"poste décroissant", {TCUC::TCUC_Poste}, {-1, 1}, u"DCBa"_qs},
      {"utilisateur puis durée", {TCUC::TCUC_NomUtil}, {1, 1}, u"DCBa"_qs},
      {"durée: les plus récentes d'abord", {TCUC::TCUC_DureeCnx}, {1, 1}, u"DBCa"_qs},
      {"durée décroissante", {TCUC::TCUC_DureeCnx}, {-1, 1}, u"aCBD"_qs},
      {"application: produit puis version", {TCUC::TCUC_Appli}, {1, 1}, u"aDBC"_qs},
      {"sans colonne", {}, {1, 1}, u"DCBa"_qs},
  };
  // Filled once for all the cases: a change of direction or columns must reorder the rows already
  // there.
  Remplir(lignes);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    table_->Interfaceur()->SetSensTris(c.sens);
    table_->SetColonnesTri(c.colonnes);
    QString postes;
    // Each workstation is a single letter, so the joined letters spell the order.
    for (int32_t l = 1; l <= table_->NombreLignes(); ++l) postes += LigneAffichee(l).Poste;
    EXPECT_EQ(postes, c.postes);
  }
}

TEST(ColonnesUtilisateursConnectes, CaptionsHintTitlesWidthsAndNames) {
  struct Cas {
    TCUC colonne;
    const char16_t* nom;
    QString titre;
    QString titreHint;
    int32_t largeur;
  };
  const Cas cas[] = {
      {TCUC::TCUC_Poste, u"TCUC_Poste", u"Poste"_qs, u"Poste"_qs, 130},
      {TCUC::TCUC_NomUtil, u"TCUC_NomUtil", u"Utilisateur"_qs, u"Utilisateur"_qs, 150},
      {TCUC::TCUC_Base, u"TCUC_Base", u"Base"_qs, u"Base"_qs, 170},
      {TCUC::TCUC_Mode, u"TCUC_Mode", u"Mode"_qs, u"Mode"_qs, 70},
      {TCUC::TCUC_EtatCnx, u"TCUC_EtatCnx", u"État"_qs, u"État"_qs, 150},
      {TCUC::TCUC_DureeCnx, u"TCUC_DureeCnx", u"Durée"_qs, u"Durée"_qs, 55},
      {TCUC::TCUC_Appli, u"TCUC_Appli", u"Appli."_qs, u"Application connectée"_qs, 85},
  };
  for (const Cas& c : cas) {
    const TypeDescriptionColonneUtilisateurConnecte& d = DescriptionColonneUtilisateurConnecte(c.colonne);
    EXPECT_EQ(QString::fromUtf16(d.Nom), QString::fromUtf16(c.nom));
    EXPECT_EQ(d.Titre->Charger(), c.titre);
    EXPECT_EQ(d.TitreHint->Charger(), c.titreHint);
    EXPECT_EQ(d.Largeur, c.largeur);
    // The name must lead back to its column, so a renamed column has to change in both directions.
    EXPECT_EQ(ColonneUtilisateurConnecteDeNom(QString::fromUtf16(c.nom)), c.colonne);
  }
  // An unknown or empty name gives the workstation column and no error; a caller cannot tell it
  // from a real TCUC_Poste.
  EXPECT_EQ(ColonneUtilisateurConnecteDeNom(u"TCUC_Inconnue"_qs), TCUC::TCUC_Poste);
  EXPECT_EQ(ColonneUtilisateurConnecteDeNom(QString()), TCUC::TCUC_Poste);
}

// The menu's caption, the question, which rows may be disconnected and
// what is asked of clients.
TEST(SelectionUtilisateursConnectes, CaptionsQuestionsAndSessions) {
  // Plays the session of the application itself, which must never be offered for disconnection.
  const TGUID courante;
  // The captions read the displayed user text, which filling a table normally writes. These rows
  // never enter a table, so it is set by hand, on a copy of the row. Rows made without this helper
  // have no such text, which is why their expected caption ends after "l'utilisateur ".
  auto avecTexte = [](Ligne l, const QString& texte) {
    l.l.StrAffiche[TCUC::TCUC_NomUtil] = texte;
    return TypeAffUtilisateurConnecte(l);
  };
  const TypeAffUtilisateurConnecte client = avecTexte(Ligne(u"PC-1 : 10.0.0.1"_qs, u"Dupont"_qs), u"Dupont"_qs);
  const TypeAffUtilisateurConnecte relais =
      avecTexte(Ligne(u"R"_qs, QString()).EstRelais(Relais(1)), u"Relais (2 connexions)"_qs);
  const TypeAffUtilisateurConnecte http = avecTexte(Ligne(u"H"_qs, QString()).Genre(GAI_ServeurHttp), u"VELMO.net"_qs);
  const TypeAffUtilisateurConnecte web = Ligne(u"W"_qs, QString()).Genre(GAI_ServiceWeb);
  const TypeAffUtilisateurConnecte data = Ligne(u"D"_qs, QString()).Genre(GAI_ClientEchangeData);
  const TypeAffUtilisateurConnecte autre = Ligne(u"M"_qs, QString()).Genre(GAI_Monoposte);
  // A copy of the client that differs only by its session, so a refusal can come from nothing
  // else.
  TypeAffUtilisateurConnecte application = client;
  application.IdSession = courante;
  const TypeAffUtilisateurConnecte enCours = Ligne(u"E"_qs, u"e"_qs).Etat(Statut::DemandeAdmin);

  struct Cas {
    const char* nom;
    std::vector<TypeAffUtilisateurConnecte> lignes;
    QString libelle;
    QString question;
  };
  // The caption follows the displayed text, and the question follows the kind of client: a relay's
  // caption includes its number of connections, its question does not. A kind without a question
  // of its own gives an empty one, several rows share a plural form whatever their kinds, and an
  // empty selection gives two empty texts.
  const Cas cas[] = {
      {"client",
       {client},
       u"Déconnecter l'utilisateur Dupont"_qs,
       u"Voulez-vous vraiment déconnecter l'utilisateur 'Dupont' ?"_qs},
      {"relais",
       {relais},
       u"Déconnecter le Relais (2 connexions)"_qs,
       u"Voulez-vous vraiment déconnecter le Relais ?"_qs},
      {"serveur HTTP", {http}, u"Déconnecter VELMO.net"_qs, u"Voulez-vous vraiment déconnecter le Serveur HTTP ?"_qs},
      {"service web", {web}, u"Déconnecter l'utilisateur "_qs, u"Voulez-vous vraiment déconnecter le Service Web ?"_qs},
      {"échange", {data}, u"Déconnecter l'utilisateur "_qs, u"Voulez-vous vraiment déconnecter le Sorvik.data ?"_qs},
      {"autre genre", {autre}, u"Déconnecter l'utilisateur "_qs, QString()},
      {"plusieurs",
       {client, relais},
       u"Déconnecter les utilisateurs sélectionnés"_qs,
       u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?"_qs},
      {"aucune", {}, QString(), QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(LibelleDeconnexion(c.lignes), c.libelle);
    EXPECT_EQ(QuestionDeconnexion(c.lignes), c.question);
  }

  EXPECT_TRUE(PeutEtreDeconnecte(client, courante));
  // Consultation is enough for a row to be disconnected; a connection still being requested, as
  // enCours below, is not.
  EXPECT_TRUE(PeutEtreDeconnecte(Ligne(u"C"_qs, u"c"_qs).Etat(Statut::AutoriseConsult), courante));
  EXPECT_FALSE(PeutEtreDeconnecte(application, courante));
  EXPECT_FALSE(PeutEtreDeconnecte(enCours, courante));
  // From the last selected row to the first, those that may be disconnected.
  const std::vector<TypeAffUtilisateurConnecte> selection = {client, application, relais, enCours, http};
  // Read backwards, the selection gives http, enCours, relais, application, client; enCours and
  // application are left out, which leaves three sessions.
  EXPECT_EQ(SessionsADeconnecter(selection, courante),
            (std::vector<TGUID>{http.IdSession, relais.IdSession, client.IdSession}));

  struct Poste {
    QString poste;
    QString attendu;
  };
  const Poste postes[] = {
      {u"PC-1 : 10.0.0.1"_qs, u"PC-1"_qs},
      {u"PC-1: 10.0.0.1"_qs, u"PC-"_qs},
      {u":PC"_qs, u":PC"_qs},
      {u"P:C"_qs, u"P:C"_qs},
      {u"PC"_qs, u"PC"_qs},
      {QString(), QString()},
  };
  for (const Poste& p : postes) EXPECT_EQ(PosteSansAdresse(p.poste), p.attendu) << p.poste.toStdString();
  // Unlike the sessions to disconnect, these keep the order of the selection, and each workstation
  // name loses its address.
  const TypeSessionsClients clients = SessionsClientsDe(std::vector<TypeAffUtilisateurConnecte>{client, relais});
  ASSERT_EQ(clients.size(), 2u);
  EXPECT_EQ(clients[0].IdSession, client.IdSession);
  EXPECT_EQ(clients[0].NomPoste, u"PC-1"_qs);
  EXPECT_EQ(clients[1].NomPoste, u"R"_qs);
}

}  // namespace
}  // namespace orvane
