#include "printing/cibles/cible_rapport_maileva.h"

#include "serialisation/xml/utilitaires_xml.h"
#include "testing/application_essai.h"
#include "testing/ecrans/cible_maileva_essai.h"
#include "testing/ecrans/rapport_essai.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::NombrePagesPDF;
using test::TCibleMailevaEssai;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;
using test::TSourceEssai;

// One letter of the test reports: its pages, its recipient's country, its
// orientation and whether it carries an address frame.
struct TLettreEssai {
  TLettreEssai(int pages, const QString& pays, TPrinterOrientation orientation = poPortrait, bool cadreAdresse = true,
               const QString& nom = QString())
      : Pages(pages), Pays(pays), Orientation(orientation), CadreAdresse(cadreAdresse), Nom(nom) {}
  int Pages;
  QString Pays;
  TPrinterOrientation Orientation;
  bool CadreAdresse;
  // The recipient's surname; "Dest" and the source's number when empty.
  QString Nom;
};

// A source addressed to one recipient, named after the letter.
class TSourceCourrier : public TSourceEssai, public ISourceDestinataire {
 public:
  TSourceCourrier(int numero, std::shared_ptr<const TypeDestinataireImpressionCourrier> destinataire)
      : TSourceEssai(numero), FDestinataire(std::move(destinataire)) {}
  std::shared_ptr<const TypeDestinataireImpressionCourrier> GetDestinataire() override { return FDestinataire; }
  TObject* GetSourceRemplacante() override { return nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISourceDestinataire>(this, iid, objet) || TSourceEssai::GetInterface(iid, objet);
  }

 private:
  std::shared_ptr<const TypeDestinataireImpressionCourrier> FDestinataire;
};

// The letters' printable: each source's pages, orientation and address frame.
class TImprimableCourrier : public TImprimableEssai {
 public:
  TImprimableCourrier(TRapport* rapport, const std::vector<TLettreEssai>& lettres)
      : TImprimableEssai(rapport, {}), Lettres(lettres) {
    PartiesParSource = [this](int source) {
      return std::vector<TPartieEssai>(static_cast<size_t>(Lettre(source).Pages), {{4000, 5000}});
    };
  }
  TPrinterOrientation GetOrientation() override { return Lettre(NumeroSource()).Orientation; }
  bool AvecCadreAdresse() override { return Lettre(NumeroSource()).CadreAdresse; }

  const TLettreEssai& Lettre(int source) const { return Lettres[static_cast<size_t>(std::max(source, 1) - 1)]; }
  std::vector<TLettreEssai> Lettres;
};

// A report of letters, one per source, on the postal-mail target; each
// recipient's postal fields carry its name and country.
class TRapportCourrier : public TRapportEssai {
 public:
  explicit TRapportCourrier(const std::vector<TLettreEssai>& lettres) {
    Maileva = Creer<TCibleMailevaEssai>(this);
    ListeCibles().AjouterCible(Maileva, impCibleMaileva);
    SetCibleRapport(Maileva, impCibleMaileva);
    Options().SetNomDuJob(u"Relance"_qs);
    for (size_t n = 0; n < lettres.size(); ++n) {
      auto destinataire = std::make_shared<TypeDestinataireImpressionCourrier>();
      destinataire->NumeroRessource = static_cast<uint32_t>(n + 1);
      destinataire->Nom = lettres[n].Nom.isEmpty() ? u"Dest%1"_qs.arg(n + 1) : lettres[n].Nom;
      Destinataires.push_back(destinataire);
      Pays[destinataire->Nom] = lettres[n].Pays;
      AjouterSourceImprimable(Creer<TSourceCourrier>(static_cast<int>(n + 1), destinataire));
    }
    Creer<TImprimableCourrier>(this, lettres);
  }

  bool EstImpressionArchivee() override { return Archivee; }
  TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& destinataire, int32_t,
                                                   bool) override {
    if (ChampsEnErreur) throw EExceptionImpression(u"adresse incomplète"_qs);
    TypeDestinataireMaileva champs;
    champs.Civ = u"M."_qs;
    champs.Nom = destinataire.Nom;
    champs.Prenom = u"Jean"_qs;
    champs.Pays = Pays[destinataire.Nom];
    return champs;
  }

  // The recipients by key, as the batch's owner asks for their descriptions.
  TypeDestinatairesParCle ParCle() const {
    TypeDestinatairesParCle cles;
    for (size_t n = 0; n < Destinataires.size(); ++n) cles[static_cast<uint32_t>(n + 1)] = *Destinataires[n];
    return cles;
  }

  TCibleMailevaEssai* Maileva;
  std::vector<std::shared_ptr<TypeDestinataireImpressionCourrier>> Destinataires;
  std::map<QString, QString> Pays;
  bool Archivee = true;
  bool ChampsEnErreur = false;
};

TEST(CibleMaileva, PaysAcceptesSansCasseNiAccents) {
  struct Cas {
    QString pays;
    bool accepte;
  };
  const std::vector<Cas> cas = {
      {u"FRANCE"_qs, true},           {u"réunion"_qs, true},     {u"REUNION"_qs, true},
      {u"Guyane Francaise"_qs, true}, {u"mayotte"_qs, true},     {QString(), true},
      {u"BELGIQUE"_qs, false},        {u"FRANCE SUD"_qs, false}, {u"GUYANE HOLLANDAISE"_qs, false},
  };
  TRapportCourrier rapport({});
  for (const Cas& c : cas) {
    TypeDestinataireImpressionCourrier destinataire;
    destinataire.ChampsMaileva.Pays = c.pays;
    TypeRefusEnvoiVersMaileva motif = REM_PAYS_HORS_AFFRANCHISSEMENT;
    EXPECT_EQ(rapport.Maileva->AccepterDestinataire(destinataire, motif), c.accepte) << c.pays.toStdString();
    EXPECT_EQ(motif, c.accepte ? REM_AUCUN : REM_PAYS_HORS_AFFRANCHISSEMENT) << c.pays.toStdString();
  }
}

TEST(CibleMaileva, PliDepasseCinqFeuilles) {
  struct Cas {
    int32_t pages;
    bool rectoVerso, paysage, attendu;
  };
  const std::vector<Cas> cas = {
      {5, false, false, false}, {6, false, false, true}, {5, false, true, true}, {4, false, true, false},
      {10, true, false, false}, {11, true, false, true}, {10, true, true, true}, {0, false, false, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PliDepasseCinqFeuilles(c.pages, c.rectoVerso, c.paysage), c.attendu)
        << c.pages << ' ' << c.rectoVerso << ' ' << c.paysage;
}

TEST(CibleMaileva, LibellesEtCodesDesAffranchissements) {
  EXPECT_EQ(LibelleAffranchissement(AMOV_LETTRE_GRAND_COMPTE), u"Envoi Courant J+3"_qs);
  EXPECT_EQ(LibelleAffranchissement(AMOV_ECOPLI_ECONOMIQUE), u"Ecopli Economique J+4"_qs);
  EXPECT_EQ(LibelleAffranchissement(AMOV_STD_LETTRE_PRIORITAIRE), u"Lettre Verte J+3"_qs);
  EXPECT_EQ(LibelleAffranchissement(static_cast<TypeAffranchissementMailevaOrvane>(9)), QString());
  EXPECT_EQ(CodeAffranchissement(AMOV_STD_LETTRE_PRIORITAIRE), 4);
}

TEST(CibleMaileva, ConfirmationDesPagesFactureesPuisLot) {
  // A Belgian letter refused, a landscape letter and one without address frame accepted.
  TRapportCourrier rapport(
      {{1, u"FRANCE"_qs, poLandscape}, {2, u"BELGIQUE"_qs}, {2, u"martinique"_qs, poPortrait, false}});
  TypeDestinataireImpressionCourrier deja;
  deja.ChampsMaileva.Nom = u"Zola"_qs;
  TypeDestinataireImpressionCourrier deja2;
  deja2.ChampsMaileva.Civ = u"Mme"_qs;
  deja2.ChampsMaileva.Nom = u"alain"_qs;
  rapport.Maileva->DejaEnvoyes = {deja, deja2};
  rapport.Maileva->Affranchissement = AMOV_LETTRE_VERTE;
  rapport.Maileva->RectoVerso = true;
  test::TMessagesProgramme messages;
  EXPECT_TRUE(rapport.Lancer());
  EXPECT_EQ(rapport.Maileva->Envois, 1);
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_EQ(messages->Messages[0],
            u"1|Envoi par Maileva|Vous allez envoyer <strong>3</strong> pages par Maileva. Cet envoi sera facturé sur "
            u"la base de l'affranchissement Lettre Verte J+3.<br />Certains documents sont au format paysage, "
            u"Maileva ajoutera des pages porte adresses <strong>facturées</strong> pour chaque document au format "
            u"paysage.<br /><strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong><br />Pays hors "
            u"affranchissements disponibles :<br />- M.  Dest2  Jean (BELGIQUE)<br /><br /><br /><strong>Attention "
            u"certains courriers (2) ont déjà été envoyés récemment à Maileva :</strong><br />- Mme  alain <br />-  "
            u"Zola <br /><br /> <br />Confirmez-vous l'envoi ?"_qs);
  EXPECT_EQ(messages->Details[0].section(u'|', 1, 1), u"1"_qs);

  ASSERT_EQ(rapport.Maileva->NombreDestinataires(), 2);
  EXPECT_EQ(rapport.Maileva->GetNumeroRessource(1), 3u);
  const TypeDestinataireMaileva& paysage = rapport.Maileva->DestinatairesEnvoyes()[0].ChampsMaileva;
  const TypeDestinataireMaileva& sansCadre = rapport.Maileva->DestinatairesEnvoyes()[1].ChampsMaileva;
  EXPECT_TRUE(paysage.FormatPaysage);
  EXPECT_FALSE(paysage.AjoutPageDeGarde);
  EXPECT_EQ(paysage.NombrePages, 1u);
  EXPECT_FALSE(sansCadre.FormatPaysage);
  EXPECT_TRUE(sansCadre.AjoutPageDeGarde);
  EXPECT_EQ(sansCadre.NombrePages, 3u);
  EXPECT_TRUE(sansCadre.RectoVerso);
  EXPECT_EQ(sansCadre.Affranchissement, AMOV_LETTRE_VERTE);

  // The descriptions: the accepted letters' files, the refused one reported.
  rapport.Maileva->GenererFichiersXML(u"marie"_qs, rapport.ParCle());
  EXPECT_EQ(rapport.Maileva->Refus,
            (std::map<QString, TypeRefusEnvoiVersMaileva>{{u"P2-Dest2"_qs, REM_PAYS_HORS_AFFRANCHISSEMENT}}));
  ASSERT_EQ(rapport.Maileva->Fichiers.size(), 2u);
  QTemporaryDir dossier;
  for (const auto& [identifiant, pages] :
       std::vector<std::pair<QString, int>>{{u"P1-Dest1"_qs, 1}, {u"P3-Dest3"_qs, 2}}) {
    SCOPED_TRACE(identifiant.toStdString());
    const TDocumentDom xml = TXMLUtils::DocumentDepuisOctets(rapport.Maileva->Fichiers.at(identifiant));
    const TNoeudDom racine = xml.documentElement();
    EXPECT_EQ(racine.getAttribute(u"NomLettre"_qs), u"Relance"_qs);
    EXPECT_EQ(racine.getAttribute(u"Utilisateur"_qs), u"marie"_qs);
    const QString chemin = dossier.filePath(identifiant + u".pdf"_qs);
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray::fromBase64(TXMLUtils::ValeurTexte(racine, u"PDF"_qs, QString()).toLatin1()));
    fichier.close();
    EXPECT_EQ(NombrePagesPDF(chemin), pages);
  }
}

TEST(CibleMaileva, UnePageAuSingulier) {
  TRapportCourrier rapport({{1, u"FRANCE"_qs}});
  test::TMessagesProgramme messages;
  EXPECT_TRUE(rapport.Lancer());
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_EQ(messages->Messages[0],
            u"1|Envoi par Maileva|Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera facturé sur "
            u"la base de l'affranchissement Envoi Courant J+3.<br /> <br />Confirmez-vous l'envoi ?"_qs);
}

TEST(CibleMaileva, LotAbandonneSansRienGarder) {
  struct Cas {
    const char* nom;
    std::function<void(TRapportCourrier&, test::TMessagesProgramme&)> preparer;
    QStringList messages;
  };
  const std::vector<Cas> cas = {
      {"refusé par l'utilisateur",
       [](TRapportCourrier&, test::TMessagesProgramme& m) { m->Reponses.push_back(kResultatNon); },
       {u"1|Envoi par Maileva|*"_qs}},
      {"remise refusée",
       [](TRapportCourrier& r, test::TMessagesProgramme&) { r.Maileva->ResultatEnvoyer = false; },
       {u"1|Envoi par Maileva|*"_qs}},
      {"service indisponible",
       [](TRapportCourrier& r, test::TMessagesProgramme&) { r.Maileva->Service->Etat = 3; },
       {}},
      {"sans service", [](TRapportCourrier& r, test::TMessagesProgramme&) { r.Maileva->Service = nullptr; }, {}},
      {"non archivé",
       [](TRapportCourrier& r, test::TMessagesProgramme&) { r.Archivee = false; },
       {u"0|L'envoi via Maileva a échoué.|Veuillez vérifier que tous les destinataires ont une adresse postale "
        u"complète et que l'archivage des courriers et impressions est activé (Paramètres > Communication)."_qs}},
      {"adresse impossible",
       [](TRapportCourrier& r, test::TMessagesProgramme&) { r.ChampsEnErreur = true; },
       {u"0|L'envoi via Maileva a échoué.|Veuillez vérifier que tous les destinataires ont une adresse postale "
        u"complète et que l'archivage des courriers et impressions est activé (Paramètres > Communication)."_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportCourrier rapport({{2, u"FRANCE"_qs}, {1, u"MONACO"_qs}});
    test::TMessagesProgramme messages;
    c.preparer(rapport, messages);
    EXPECT_FALSE(rapport.Lancer());
    // The report generates its pages before the target refuses.
    EXPECT_EQ(rapport.NumeroDernierePage(), 3);
    ASSERT_EQ(messages->Messages.size(), c.messages.size());
    for (qsizetype n = 0; n < c.messages.size(); ++n) {
      if (c.messages[n].endsWith(u'*'))
        EXPECT_TRUE(messages->Messages[n].startsWith(c.messages[n].chopped(1)));
      else
        EXPECT_EQ(messages->Messages[n], c.messages[n]);
    }
    EXPECT_EQ(rapport.Maileva->NombreDestinataires(), 0);
    rapport.Maileva->GenererFichiersXML(u"marie"_qs, rapport.ParCle());
    EXPECT_TRUE(rapport.Maileva->Fichiers.empty());
  }
}

TEST(CibleMaileva, SeulementDesRefusNeRemetRien) {
  TRapportCourrier rapport({{1, u"BELGIQUE"_qs, poPortrait, true, u"<b>Dupont</b>"_qs}, {3, u"Suisse"_qs}});
  test::TMessagesProgramme messages;
  EXPECT_FALSE(rapport.Lancer());
  EXPECT_EQ(rapport.Maileva->Envois, 0);
  EXPECT_EQ(
      messages->Messages,
      QStringList{u"0|Aucun courrier à envoyer|<strong>Les courriers de 2 destinataires ne seront pas envoyés "
                  u":</strong><br />Pays hors affranchissements disponibles :<br />- M.  &lt;b&gt;Dupont&lt;/b&gt;  "
                  u"Jean (BELGIQUE)<br />- M.  Dest2  Jean (Suisse)<br /><br />"_qs});
  EXPECT_EQ(messages->Details[0].section(u'|', 1, 1), u"1"_qs);
  EXPECT_EQ(rapport.Maileva->NombreRefus(), 2);
}

TEST(CibleMaileva, DeuxDocumentsDuMemeDestinataireGardentChacunLeurPDF) {
  // Equal recipients (the postal fields are not compared) of letters of 1 and 3 pages.
  TRapportCourrier rapport(
      {{1, u"FRANCE"_qs, poPortrait, true, u"Martin"_qs}, {3, u"FRANCE"_qs, poPortrait, true, u"Martin"_qs}});
  for (auto& d : rapport.Destinataires) d->NumeroRessource = 7;
  test::TMessagesProgramme messages;
  ASSERT_TRUE(rapport.Lancer());
  rapport.Maileva->GenererFichiersXML(u"marie"_qs, rapport.ParCle());
  ASSERT_EQ(rapport.Maileva->Fichiers.size(), 2u);
  QStringList npages;
  for (const auto& [identifiant, xml] : rapport.Maileva->Fichiers)
    npages.append(TXMLUtils::ValeurTexte(TXMLUtils::DocumentDepuisOctets(xml).documentElement(),
                                         u"Destinataire/NPages"_qs, QString()));
  EXPECT_EQ(npages, (QStringList{u"1"_qs, u"3"_qs}));
}

TEST(CibleMaileva, DescriptionDUneLettre) {
  TypeDestinataireMaileva champs;
  champs.Civ = u"Mme"_qs;
  champs.Nom = u"Lefèvre & fils"_qs;
  champs.AdresseLigne1 = u"3 rue Haute"_qs;
  champs.CodePostal = u"75001"_qs;
  champs.Ville = u"Paris"_qs;
  champs.EnCouleur = true;
  champs.Affranchissement = AMOV_ECOPLI_ECONOMIQUE;
  champs.NombrePages = 4;
  const QByteArray pdf = QByteArray(200, 'x').toBase64();
  const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9, 45));
  const QByteArray octets =
      TCibleRapportMailEva::EcrireXMLCourrier(champs, u"PLI-9"_qs, 42, u"Relance"_qs, u"marie"_qs, pdf, moment);
  const QString texte = QString::fromUtf8(octets);
  EXPECT_TRUE(texte.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs)) << texte.left(60).toStdString();
  EXPECT_TRUE(
      texte.contains(u"<ObjMaileva Version=\"1.0\" IDPliProduit=\"PLI-9\" IDLettreEnvoyee=\"42\" "
                     u"NomLettre=\"Relance\" DateTimeEnvoi=\"05/03/2026 14:07:09:045\" Utilisateur=\"marie\">"_qs))
      << texte.toStdString();
  EXPECT_FALSE(pdf.contains('\n'));

  const TNoeudDom racine = TXMLUtils::DocumentDepuisOctets(octets).documentElement();
  QStringList enfants;
  for (TNoeudDom n = racine.firstChild(); n; n = n.nextSibling()) enfants.append(n.nodeName());
  EXPECT_EQ(enfants, (QStringList{u"Destinataire"_qs, u"PDF"_qs}));
  QStringList champsEcrits;
  for (TNoeudDom n = racine.firstChild().firstChild(); n; n = n.nextSibling())
    champsEcrits.append(n.nodeName() + u'=' + n.text());
  EXPECT_EQ(champsEcrits, (QStringList{u"Civ=Mme"_qs,
                                       u"Nom=Lefèvre & fils"_qs,
                                       u"Prenom="_qs,
                                       u"Civ2="_qs,
                                       u"Nom2="_qs,
                                       u"Prenom2="_qs,
                                       u"NomEntite="_qs,
                                       u"AdrLigne1=3 rue Haute"_qs,
                                       u"AdrLigne2="_qs,
                                       u"AdrLigne3="_qs,
                                       u"AdrLigne4="_qs,
                                       u"CP=75001"_qs,
                                       u"Ville=Paris"_qs,
                                       u"Coul=true"_qs,
                                       u"Reduc=false"_qs,
                                       u"FPaysage=false"_qs,
                                       u"RV=false"_qs,
                                       u"PND=false"_qs,
                                       u"Affranchissement=3"_qs,
                                       u"AjusterAffranchissement=false"_qs,
                                       u"AjoutPageGarde=false"_qs,
                                       u"NPages=4"_qs,
                                       u"Email="_qs,
                                       u"Destinataire2AAfficherEnPremier=false"_qs}));
  EXPECT_EQ(QByteArray::fromBase64(TXMLUtils::ValeurTexte(racine, u"PDF"_qs, QString()).toLatin1()),
            QByteArray(200, 'x'));

  champs.Pays = u"MONACO"_qs;
  const TNoeudDom avecPays =
      TXMLUtils::DocumentDepuisOctets(
          TCibleRapportMailEva::EcrireXMLCourrier(champs, u"PLI-9"_qs, 42, u"Relance"_qs, u"marie"_qs, pdf, moment))
          .documentElement();
  EXPECT_EQ(TXMLUtils::ValeurTexte(avecPays, u"Destinataire/Ville/following-sibling::*[1]"_qs, QString()),
            u"MONACO"_qs);
}

TEST(CibleMaileva, LeRapportPasseLaMainApresLesArchives) {
  for (const bool marges : {false, true}) {
    SCOPED_TRACE(marges);
    TRapportCourrier rapport({{1, u"FRANCE"_qs}});
    rapport.Maileva->SetAvecMargesMaileva(marges);
    test::TMessagesProgramme messages;
    EXPECT_TRUE(rapport.Lancer());
    EXPECT_EQ(rapport.Maileva->Operations, marges ? 1 : 0);
  }
}

TEST(CibleMaileva, DestinatairesEgauxSaufChampsPostaux) {
  TypeDestinataireImpressionCourrier a;
  a.Nom = u"Martin"_qs;
  a.ChampsMaileva.Ville = u"Lyon"_qs;
  TypeDestinataireImpressionCourrier b = a;
  b.ChampsMaileva.Ville = u"Nice"_qs;
  EXPECT_TRUE(a.Equals(b));
  b.Nom = u"martin"_qs;
  EXPECT_FALSE(a.Equals(b));
  b = a;
  b.PremierePagePaysage = true;
  EXPECT_FALSE(a.Equals(b));
}

}  // namespace
}  // namespace orvane::impression
