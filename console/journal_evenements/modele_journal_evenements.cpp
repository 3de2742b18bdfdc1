/*
 * Builds the rows of an event list from XML journals that a source hands out by number. Each
 * navigation call sets the current page and goes through Actualiser, which has ChargerPage read
 * the page's first journal, merge the chained ones into that single document and only then collect
 * its events, before the change callback runs. The cell methods work on that collected list,
 * turning a row into an element counted from the end. Page starts, events and cached messages are
 * shared state: the current page must index a known start, and the message cache must stay as long
 * as the event list.
 */
#include "console/journal_evenements/modele_journal_evenements.h"

#include "application/evenements/evenement_journal.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QRegularExpression>

#include <exception>
#include <limits>

namespace orvane {

namespace {

constexpr char16_t kCheminEvenements[] = u"/ROOT/EVENTS/EVENT";

// The "EVENT" elements of a document, in document order.
std::vector<TNoeudDom> Evenements(const TDocumentDom& document) {
  // Stays empty for a nil document or a failed selection, so a page that could not be read simply
  // has no rows.
  std::vector<TNoeudDom> evenements;
  TListeNoeudsDom noeuds;
  if (document && document.selectNodes(QString::fromUtf16(kCheminEvenements), noeuds)) {
    evenements.assign(noeuds.begin(), noeuds.end());
  }
  return evenements;
}

int32_t NombreEvenements(const TDocumentDom& document) {
  TListeNoeudsDom noeuds;
  if (!document || !document.selectNodes(QString::fromUtf16(kCheminEvenements), noeuds)) return 0;
  return noeuds.length();
}

// Whether "JOURNALSUIVANT" under "ROOT" says "true".
bool AvecJournalSuivant(const TDocumentDom& document) {
  TNoeudDom suivant;
  // Only the exact text "true" continues the chain. A nil document, a missing element or any other
  // text ends it, which is how a failed read stops the loop in ChargerPage.
  return document && document.selectSingleNode(u"/ROOT/JOURNALSUIVANT"_qs, suivant) && suivant &&
         suivant.text() == u"true"_qs;
}

// Puts a copy of every "EVENTS" of the continuation before the first child
// of the page's "ROOT", in their order.
void InsererEvenements(const TDocumentDom& page, const TDocumentDom& suite) {
  TNoeudDom racine;
  TListeNoeudsDom blocs;
  if (!page.selectSingleNode(u"/ROOT"_qs, racine) || !racine || !suite.selectNodes(u"/ROOT/EVENTS"_qs, blocs)) {
    return;
  }
  // The anchor is taken once, before inserting, so several blocks keep their order. Successive
  // calls each insert ahead of the earlier ones: after journals 1 and 2 are merged into 0, the
  // document reads 2, 1, 0. The nodes are imported because they belong to another document.
  const TNoeudDom premier = racine.firstChild();
  for (const TNoeudDom& bloc : blocs) racine.insertBefore(page.importNode(bloc, true), premier);
}

// A missing child and an empty one give the same empty string, and a nil element is accepted, so
// callers can pass the result of EvenementDeLigne unchecked.
QString TexteFils(const TNoeudDom& element, const QString& nom) {
  TNoeudDom fils;
  if (!element || !element.selectSingleNode(nom, fils) || !fils) return QString();
  return fils.text();
}

// The message on one line: each line break, whatever its form (CR LF, LF,
// CR, the Unicode line and paragraph separators, NEL), becomes one blank.
QString TexteSurUneLigne(QString texte) {
  // The pair must go first: "a\r\nb" gives "a b", whereas the character loop alone would leave two
  // blanks.
  texte.replace(u"\r\n"_qs, u" "_qs);
  for (QChar& c : texte)
    if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85)) c = u' ';
  return texte;
}

QString TexteDerniereCategorie(const TNoeudDom& element) {
  TListeNoeudsDom categories;
  if (!element || !element.selectNodes(u"CATEGORIE"_qs, categories) || categories.length() == 0) return QString();
  return categories.item(categories.length() - 1).text();
}

}  // namespace

const std::array<TDescriptionColonneListeEvenements, 4>& ColonnesListeEvenements() {
  static const std::array<TDescriptionColonneListeEvenements, 4> colonnes = {{
      {colDate, u"Date", &FrameJournalEvenements_RS_Date, 120, true},
      {colNiveau, u"Niveau", &FrameJournalEvenements_RS_Niveau, 30, true},
      {colCategorie, u"Categorie", &FrameJournalEvenements_RS_Categorie, 60, true},
      {colMessage, u"Message", &FrameJournalEvenements_RS_Message, 500, false},
  }};
  return colonnes;
}

std::optional<TDateTime> DateHeureXmlEnLocal(const QString& texte) {
  static const QRegularExpression motif(
      u"^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]{1,9}))?"
      u"(Z|([+-])([0-9]{2}):([0-9]{2}))?$"_qs);
  const QRegularExpressionMatch m = motif.match(texte.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const auto champ = [&m](int n) { return m.capturedView(n).toInt(); };
  // The fraction is cut or padded to three digits, not rounded: ".5" becomes "500", and ".1239"
  // becomes 123.
  const int millisecondes = m.capturedView(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
  TDateTime date = 0;
  TDateTime heure = 0;
  // The pattern checks only the number of digits, so a month of 13 gets this far and is refused
  // here.
  if (!TryEncodeDate(champ(1), champ(2), champ(3), date) ||
      !TryEncodeTime(champ(4), champ(5), champ(6), millisecondes, heure)) {
    return std::nullopt;
  }
  const TDateTime valeur = date + heure;
  // Without a zone the value is already local and must not be shifted. "Z" does go on, with groups
  // 10 and 11 empty and therefore an offset of 0.
  if (m.capturedView(8).isEmpty()) return valeur;
  const int heuresDecalage = champ(10);
  const int minutesDecalage = champ(11);
  if (heuresDecalage > 14 || minutesDecalage > 59) return std::nullopt;
  int decalage = heuresDecalage * 60 + minutesDecalage;
  if (m.capturedView(9) == u"-") decalage = -decalage;
  try {
    // A date-time counts in days, hence the 1440 minutes. For "08:05:00+01:00" the offset is 60,
    // so 60/1440 of a day is taken off to get 07:05 UTC, which is then converted to local time.
    return UTCEnLocal(valeur - decalage / 1440.0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TModeleJournalEvenements::TModeleJournalEvenements() : TObjetInterfacable(true) {}

bool TModeleJournalEvenements::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TModeleJournalEvenements::Initialiser(ISourceJournalEvenements* source, const QStringList& categories,
                                           const TypeTableauChampsDescripteur& descripteur) {
  FSource = source;
  FCategories = categories;
  FDescripteur = descripteur;
  // The starts and the page index are reset together before the reload, because ChargerPage
  // indexes one with the other.
  FDebutsPages = {0};
  FPageCourante = 0;
  Actualiser();
}

TDocumentDom TModeleJournalEvenements::Demander(int32_t n, bool premier) {
  try {
    // The extraction is asked for with the descriptor alone; the number and the categories count
    // only for the other call, which also serves every continuation.
    if (premier && !FDescripteur.empty()) return FSource->ExtractionJournal(FDescripteur);
    return FSource->JournalEvenements(FCategories, n);
  } catch (const std::exception&) {
    return TDocumentDom();
  }
}

void TModeleJournalEvenements::Actualiser() {
  ChargerPage();
  if (FSurChangement) FSurChangement();
}

void TModeleJournalEvenements::ChargerPage() {
  // The old page is dropped before anything can fail, so rows and cached messages of a previous
  // document never survive a reload.
  FDocument = TDocumentDom();
  FEvenements.clear();
  FMessages.clear();
  if (!FSource) return;

  // This reference is held until the method returns, so it spans all the reads and is released
  // before Actualiser calls FSurChangement.
  IPtr<IProgression> progression;
  IPtr<IFabriqueProgression> fabrique = FFabriqueProgression;
  if (fabrique || TSingletonDictionnaireExtensions::TryGetExtension(fabrique)) {
    progression = fabrique->CreerProgression(OvPOInfinie, QString());
    progression->Afficher();
  }

  int32_t n = FDebutsPages[static_cast<size_t>(FPageCourante)];
  FDocument = Demander(n, true);
  if (FDocument) {
    int32_t total = NombreEvenements(FDocument);
    // On the last known page the event limit decides where the page ends. On an earlier page the
    // recorded start of the next one does, so going back shows the same split even if the journals
    // have changed size.
    const bool dernierePageConnue = static_cast<size_t>(FPageCourante) + 1 >= FDebutsPages.size();
    const int32_t debutSuivante = dernierePageConnue ? 0 : FDebutsPages[static_cast<size_t>(FPageCourante) + 1];
    bool journalNonPris = false;
    TDocumentDom dernier = FDocument;
    // The flag is read from the latest journal, not from the merged document, whose own flag
    // remains that of the first journal. The test on n keeps the increment from overflowing.
    for (int32_t lus = 0;
         lus < kNombreMaxJournauxSuivants && AvecJournalSuivant(dernier) && n < std::numeric_limits<int32_t>::max();
         ++lus) {
      ++n;
      const TDocumentDom suite = Demander(n, false);
      const int32_t c = NombreEvenements(suite);
      // Journals are never split: with 450 events taken, a next journal of 60 would make 510, so
      // it is left whole for the next page. The first journal is taken whatever its size.
      if (dernierePageConnue ? total + c > kNombreMaxEvenementsPage : n >= debutSuivante) {
        journalNonPris = c > 0;
        break;
      }
      if (c > 0) {
        InsererEvenements(FDocument, suite);
        total += c;
      }
      dernier = suite;
    }
    // Later starts are dropped and only the next is put back: reloading page 0 with starts {0, 12,
    // 25} leaves {0, 12} if journal 12 has events, and just {0} if the chain ends sooner. When the
    // first read fails this is skipped and the starts are kept.
    FDebutsPages.resize(static_cast<size_t>(FPageCourante) + 1);
    if (journalNonPris) FDebutsPages.push_back(n);
  }
  // Must follow the merging, since the list is a snapshot of the document's elements.
  FEvenements = Evenements(FDocument);
  FMessages.assign(FEvenements.size(), std::nullopt);
}

void TModeleJournalEvenements::Precedent() {
  if (FPageCourante <= 0) return;
  --FPageCourante;
  Actualiser();
}

void TModeleJournalEvenements::Suivant() {
  // A next page exists only once ChargerPage has recorded its start, so this moves one known page
  // at a time.
  if (static_cast<size_t>(FPageCourante) + 1 >= FDebutsPages.size()) return;
  ++FPageCourante;
  Actualiser();
}

void TModeleJournalEvenements::Rafraichir() {
  FDebutsPages = {0};
  FPageCourante = 0;
  Actualiser();
}

QString TModeleJournalEvenements::LibellePage() const {
  return FSource ? QString::number(FPageCourante + 1) : QString();
}

bool TModeleJournalEvenements::PrecedentActif() const { return FSource && FDocument && FPageCourante > 0; }

bool TModeleJournalEvenements::SuivantActif() const {
  return FSource && FDocument && static_cast<size_t>(FPageCourante) + 1 < FDebutsPages.size();
}

bool TModeleJournalEvenements::ColonneVisible(TypeColListeEvenements colonne) const {
  // With no category given the column stays visible, as it does with two or more.
  return colonne != colCategorie || FCategories.size() != 1;
}

TNoeudDom TModeleJournalEvenements::EvenementDeLigne(int32_t ligne) const {
  // Rows run backwards: with 5 events, row 0 is index 4, row 4 is index 0, and row 5 gives -1,
  // hence nil. The signed 64-bit type lets that subtraction go below zero.
  const int64_t indice = static_cast<int64_t>(FEvenements.size()) - ligne - 1;
  if (ligne < 0 || indice < 0) return TNoeudDom();
  return FEvenements[static_cast<size_t>(indice)];
}

QString TModeleJournalEvenements::MessageEvenement(int32_t ligne) {
  const TNoeudDom evenement = EvenementDeLigne(ligne);
  if (!evenement) return QString();
  // Same reversed index as EvenementDeLigne, in range because the event was found. An empty
  // optional means not computed yet, while an empty string is a valid cached result.
  std::optional<QString>& message = FMessages[FMessages.size() - static_cast<size_t>(ligne) - 1];
  if (message) return *message;
  try {
    const IPtr<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(evenement);
    if (const IPtr<IEvenementJournal> e = Interroger<IEvenementJournal>(objet)) message = e->TexteEvenement();
  } catch (const std::exception&) {
  }
  // Reached when deserialising raised, or when the object lacks the interface; the outcome is
  // cached too, so the attempt is made once per event and reload.
  if (!message) message = TexteFils(evenement, u"MESSAGE"_qs);
  return *message;
}

QString TModeleJournalEvenements::TexteCellule(TypeColListeEvenements colonne, int32_t ligne) {
  const TNoeudDom evenement = EvenementDeLigne(ligne);
  if (!evenement) return QString();
  switch (colonne) {
    case colDate: {
      const QString texte = TexteFils(evenement, u"DATE"_qs);
      if (texte.isEmpty()) return QString();
      const std::optional<TDateTime> date = DateHeureXmlEnLocal(texte);
      if (!date) return u"???"_qs;
      try {
        return FormatDateTime(u"c", *date, ReglagesRegionauxCourants());
      } catch (const std::exception&) {
        return u"???"_qs;
      }
    }
    case colNiveau: return QString();
    case colCategorie: return TexteDerniereCategorie(evenement);
    case colMessage: return TexteSurUneLigne(MessageEvenement(ligne));
  }
  return QString();
}

QString TModeleJournalEvenements::ImageCellule(TypeColListeEvenements colonne, int32_t ligne) const {
  if (colonne != colNiveau) return QString();
  // A row outside the list gives an empty status, which matches no level and so no picture.
  const QString statut = TexteFils(EvenementDeLigne(ligne), u"STATUT"_qs);
  if (statut == u"0") return QString::fromUtf16(kImageEvenementInformation);
  if (statut == u"1") return QString::fromUtf16(kImageEvenementAvertissement);
  if (statut == u"2") return QString::fromUtf16(kImageEvenementErreur);
  return QString();
}

TypeHintCellule TModeleJournalEvenements::HintCellule(TypeColListeEvenements colonne, int32_t ligne) {
  TypeHintCellule hint;
  if (!EvenementDeLigne(ligne)) return hint;
  switch (colonne) {
    case colNiveau: {
      hint.Toujours = true;
      const QString statut = TexteFils(EvenementDeLigne(ligne), u"STATUT"_qs);
      if (statut == u"0") hint.Texte = FrameJournalEvenements_RS_HintNiveauInformation.Charger();
      if (statut == u"1") hint.Texte = FrameJournalEvenements_RS_HintNiveauAvertissement.Charger();
      if (statut == u"2") hint.Texte = FrameJournalEvenements_RS_HintNiveauErreur.Charger();
      break;
    }
    case colMessage:
      hint.Toujours = true;
      // The hint keeps the line breaks that TexteCellule flattens.
      hint.Texte = MessageEvenement(ligne);
      // Upper-casing makes the doctype test ignore case, and it may occur anywhere in the message,
      // not just at its start.
      if (hint.Texte.toUpper().contains(u"<!DOCTYPE HTML"_qs)) {
        hint.HTML = true;
        hint.Largeur = kLargeurHintHTML;
      }
      break;
    default: hint.Texte = TexteCellule(colonne, ligne); break;
  }
  return hint;
}

}  // namespace orvane
