/*
 * Keeps an XML event journal in memory and mirrors it to one current file, moving the oldest
 * events into numbered older files as it grows. An addition builds the event, puts it under
 * FEvents, lets the rotation run, then saves the whole document. Queries read the in-memory
 * document for index 0 and load an older file for a higher index, then copy the matching events
 * into a new document. Older files are listed newest first, which the purge and the query indexes
 * depend on.
 */
#include "console/services/admin_serveur_journal_evenement.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/format.h"
#include "foundation/text/flux_texte.h"
#include "foundation/systeme/chemins.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/entiers_texte.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <vector>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SJournalNonEnregistre, "Impossible de créer le fichier \"%s\". %s");

const QString kRoot = u"ROOT"_qs;
const QString kEvents = u"EVENTS"_qs;
const QString kEvent = u"EVENT"_qs;
const QString kJournauxPrecedents = u"JOURNAUXPRECEDENTS"_qs;
const QString kJournal = u"JOURNAL"_qs;
const QString kIndiceMax = u"INDICEMAX"_qs;
// A rotation tries at most that many numbers whose files cannot be deleted.
constexpr int32_t kEssaisNumeroMax = 10000;

bool Existe(const QString& chemin) {
  plateforme::TypeAttributsFichier attributs;
  return !chemin.isEmpty() && plateforme::LireAttributs(chemin, false, attributs);
}

// Deletes the file when there is one; false when one stays.
bool LibererFichier(const QString& chemin) {
  if (!Existe(chemin)) return true;
  // ENOENT means the file went away between the check and the deletion, which leaves the name just
  // as free.
  return plateforme::SupprimerFichier(chemin) || errno == ENOENT;
}

std::optional<int32_t> Entier(const QString& texte) {
  int64_t valeur = 0;
  if (!EssayerLireEntierTexte(texte, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), valeur))
    return std::nullopt;
  return static_cast<int32_t>(valeur);
}

// Takes a snapshot of the child elements, because callers remove children while they loop; a walk
// along nextSibling would lose its way once the current node is detached.
std::vector<TNoeudDom> ElementsFils(const TNoeudDom& parent) {
  std::vector<TNoeudDom> fils;
  for (TNoeudDom n = parent.firstChild(); n; n = n.nextSibling())
    if (n.nodeType() == TTypeNoeudDom::Element) fils.push_back(n);
  return fils;
}

// An element of that name in no namespace (what the journal's XPaths select).
bool EstElement(const TNoeudDom& n, const QString& nom) {
  return n.nodeType() == TTypeNoeudDom::Element && n.nodeName() == nom && n.namespaceURI().isEmpty();
}

TNoeudDom Fils(const TNoeudDom& parent, const QString& nom) {
  for (TNoeudDom n = parent.firstChild(); n; n = n.nextSibling())
    if (EstElement(n, nom)) return n;
  return TNoeudDom();
}

QString Booleen(bool valeur) { return valeur ? u"true"_qs : u"false"_qs; }

// The XPath of the events of those categories (every event without one).
QString CheminEvenements(const QStringList& categories) {
  QStringList conditions;
  for (QString c : categories) {
    // A quote would close the string literal built on the next line and break the expression.
    c.remove(u'/').remove(u'.').remove(u'"');
    conditions << u".=\""_qs + c + u'"';
  }
  // For TRACE and HIST the path is /ROOT/EVENTS/EVENT/CATEGORIE[.="TRACE" or .="HIST"]/.. where
  // the last step climbs back to the event. An event with both categories still comes out once,
  // since XPath selects a set of nodes.
  const QString filtre =
      conditions.isEmpty() ? QString() : Format(u"/%s[%s]/..", {u"CATEGORIE"_qs, conditions.join(u" or "_qs)});
  return Format(u"/%s/%s/%s%s", {kRoot, kEvents, kEvent, filtre});
}

}  // namespace

QString DateEvenementJournal(const QDateTime& date) {
  QString texte = date.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_qs);
  const int decalage = date.offsetFromUtc() / 60;
  if (decalage == 0) return texte + u'Z';
  // The sign is kept apart because dividing a negative offset would give negative parts. An offset
  // of -12600 s is -210 minutes, so absolu is 210 and the suffix becomes -03:30.
  const int absolu = decalage < 0 ? -decalage : decalage;
  return texte + (decalage < 0 ? u'-' : u'+') +
         u"%1:%2"_qs.arg(absolu / 60, 2, 10, QChar(u'0')).arg(absolu % 60, 2, 10, QChar(u'0'));
}

namespace {

// The console's journal: "Journaux" of the data folder, the other values as given.
TAdminServeurJournalEvenement::TypeParametres ParametresConsole(IDossierSpecial* dossiers) {
  TAdminServeurJournalEvenement::TypeParametres p;
  p.Dossier = TPath::Make(dossiers->DossierCourant(), u"Journaux"_qs, false);
  return p;
}

}  // namespace

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(IDossierSpecial* dossiers)
    : TAdminServeurJournalEvenement(ParametresConsole(dossiers)) {}

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(const TypeParametres& parametres)
    : TObjetInterfacable(true),
      FModeleFichierPrecedent(parametres.ModeleFichierPrecedent),
      FNombreEvenementsRotation(parametres.NombreEvenementsRotation),
      FNombreMaxFichiers(parametres.NombreMaxFichiers),
      FTailleMaxFichier(parametres.TailleMaxFichier),
      FHorloge(parametres.Horloge) {
  if (!FHorloge) FHorloge = [] { return QDateTime::currentDateTime(); };
  FDossierJournal = TPath::Make(parametres.Dossier, parametres.NomDossier, false);
  FFichier = TPath::Make(FDossierJournal, parametres.NomFichier, false);
  // Stays outside the try below: a journal that cannot be opened or created makes the construction
  // fail, while a failed purge is tolerated. It needs both paths to be set already.
  Ouvrir();
  try {
    if (PurgerFichiersPrecedents(FNombreMaxFichiers)) Sauver(FDocument, FFichier);
  } catch (const std::exception&) {
  }
  if (!parametres.MessageOuverture.isEmpty()) AjouterEvenement({u"HIST"_qs}, 0, parametres.MessageOuverture);
}

bool TAdminServeurJournalEvenement::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAdminJournalEvenement, ISourceJournalEvenements>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Names are read back from the XML, so one with a slash or a parent reference must not lead
// outside the folder. The empty path counts as no file in Existe, so a purge drops such an entry
// without deleting anything.
QString TAdminServeurJournalEvenement::CheminFichierPrecedent(const QString& nom) const {
  if (nom.isEmpty() || nom == u"."_qs || nom == u".."_qs || nom.contains(u'/') || nom.contains(QChar(0)))
    return QString();
  return TPath::Make(FDossierJournal, nom, false);
}

void TAdminServeurJournalEvenement::Sauver(const TDocumentDom& document, const QString& chemin) const {
  // A folder that cannot be made makes the replacement below fail with the reason.
  plateforme::CreerDossierDonnees(FDossierJournal);
  const QByteArray octets = TXMLUtils::DocumentEnChaine(document, false).toUtf8();
  plateforme::TypeAttributsFichier attributs;
  const uint32_t mode = plateforme::LireAttributs(chemin, true, attributs) ? attributs.mode & 0777 : uint32_t{0644};
  if (!plateforme::RemplacerFichier(chemin, octets, mode)) {
    // errno is copied first, since the calls that build the message may change it.
    const int erreur = errno;
    throw EFCreateError(SJournalNonEnregistre, {chemin, TexteSysteme(erreur)});
  }
}

TNoeudDom TAdminServeurJournalEvenement::ListePrecedents() const {
  return FDocument ? Fils(FDocument.documentElement(), kJournauxPrecedents) : TNoeudDom();
}

void TAdminServeurJournalEvenement::Ouvrir() {
  // Both members are set again only after success, so a failed save below leaves FDocument nil and
  // never half of the pair.
  FDocument = TDocumentDom();
  FEvents = TNoeudDom();
  TDocumentDom document;
  if (Existe(FFichier) && TDocumentDom::ChargerFichier(FFichier, document)) {
    const TNoeudDom racine = document.documentElement();
    const TNoeudDom events = racine ? Fils(racine, kEvents) : TNoeudDom();
    if (EstElement(racine, kRoot) && events) {
      FDocument = document;
      FEvents = events;
      TNoeudDom liste = Fils(racine, kJournauxPrecedents);
      if (!liste) {
        // A journal without its list could neither be read back nor rotate.
        liste = VerifierDom(racine.insertBefore(VerifierDom(document.createElement(kJournauxPrecedents)), events));
        VerifierDom(liste.setAttribute(kIndiceMax, u"0"_qs));
      }
      // When INDICEMAX is missing or is no integer, the highest number among the listed names
      // replaces it, so that the next rotation does not take the number of a listed file.
      // JournalOperations_12.xml loses its extension, and the text after the first underscore
      // gives 12. The repaired value reaches the disk with the next save.
      if (!Entier(liste.getAttribute(kIndiceMax))) {
        int32_t maximum = 0;
        for (const TNoeudDom& texte : SelectionnerNoeuds(liste, u"JOURNAL/text()"_qs)) {
          const QString nom = TPath::SansExtension(texte.nodeValue());
          const qsizetype souligne = nom.indexOf(u'_');
          if (souligne < 0) continue;
          if (const std::optional<int32_t> n = Entier(nom.mid(souligne + 1)); n && *n > maximum) maximum = *n;
        }
        VerifierDom(liste.setAttribute(kIndiceMax, QString::number(maximum)));
      }
      return;
    }
  }
  // Missing, unreadable or foreign: a new journal, saved at once.
  document = TXMLUtils::NouveauDocumentAvecRacine(kRoot);
  const TNoeudDom liste = TXMLUtils::AjouterNoeudFils(document.documentElement(), kJournauxPrecedents);
  VerifierDom(liste.setAttribute(kIndiceMax, u"0"_qs));
  const TNoeudDom events = TXMLUtils::AjouterNoeudFils(document.documentElement(), kEvents);
  Sauver(document, FFichier);
  FDocument = document;
  FEvents = events;
}

bool TAdminServeurJournalEvenement::PurgerFichiersPrecedents(int32_t limite) {
  const TNoeudDom liste = ListePrecedents();
  if (!liste) return false;
  const std::vector<TNoeudDom> fils = ElementsFils(liste);
  const int32_t c = static_cast<int32_t>(fils.size());
  bool retire = false;
  // Goes from the end because the oldest files are there. With limite 50 and 50 entries, only
  // index 49 goes and 49 stay. A limit of 1 or less empties the list.
  for (int32_t i = c - 1; i >= std::max(limite - 1, 0) && c >= limite; --i) {
    const TNoeudDom& f = fils[static_cast<size_t>(i)];
    // An entry leaves the list only once its file is gone; one that cannot be deleted ends the
    // purge and stays listed for a later try.
    if (!LibererFichier(CheminFichierPrecedent(f.text()))) break;
    VerifierDom(liste.removeChild(f));
    retire = true;
  }
  return retire;
}

void TAdminServeurJournalEvenement::AjouterEvenement(const QStringList& categories, int32_t statut,
                                                     const QString& message) {
  Ajouter(categories, statut, message, nullptr);
}

void TAdminServeurJournalEvenement::AjouterEvenementObjet(const QStringList& categories, int32_t statut,
                                                          IEvenementJournal* evenement) {
  // Ajouter catches its own errors, but TexteEvenement is called before it is entered, so its
  // exceptions need this try.
  try {
    Ajouter(categories, statut, evenement ? evenement->TexteEvenement() : QString(), evenement);
  } catch (const std::exception&) {
  }
}

void TAdminServeurJournalEvenement::Ajouter(const QStringList& categories, int32_t statut, QString message,
                                            IEvenementJournal* objet) {
  try {
    if (!FDocument) Ouvrir();
    const TNoeudDom evenement = VerifierDom(FDocument.createElement(kEvent));
    if (objet) TFSSerialisationXml::SerialiserDansXml(evenement, objet);
    if (FDecorateur) {
      FDecorateur->CompleterEvenement(evenement);
      FDecorateur->ModifierMessage(message);
    }
    for (const QString& c : categories) TXMLUtils::AjouterNoeudTexte(evenement, u"CATEGORIE"_qs, c);
    TXMLUtils::AjouterNoeudTexte(evenement, u"STATUT"_qs, QString::number(statut));
    TXMLUtils::AjouterNoeudTexte(evenement, u"MESSAGE"_qs, message);
    TXMLUtils::AjouterNoeudTexte(evenement, u"DATE"_qs, DateEvenementJournal(FHorloge()));
    // The event joins the tree only once complete, so an exception from the serialisation, the
    // decorator or the clock leaves no partial event in the journal.
    VerifierDom(FEvents.appendChild(evenement));
    try {
      // Comes before the save so that the event and the rotation's changes go out in one write.
      // Its errors are dropped because the new event must still be saved.
      VerifierRotation();
    } catch (const std::exception&) {
    }
    Sauver(FDocument, FFichier);
  } catch (const std::exception&) {
  }
}

void TAdminServeurJournalEvenement::VerifierRotation() {
  const std::vector<TNoeudDom> evenements = ElementsFils(FEvents);
  const int32_t n = static_cast<int32_t>(evenements.size());
  int32_t t = FNombreEvenementsRotation;
  plateforme::TypeAttributsFichier attributs;
  const int64_t taille =
      plateforme::LireAttributs(FFichier, true, attributs) ? static_cast<int64_t>(attributs.taille) : 0;
  // The size is that of the file as last saved, without the event just added. Below the limit, a
  // rotation waits for twice the configured count: with 500, nothing moves at 999 events and 500
  // move at 1000. At the limit, half the events go: with 7, t is 3 and 4 stay.
  if (taille >= FTailleMaxFichier) t = n / 2;
  // With fewer than two events a halving would move nothing and still make a file.
  if (t < 1 || n < 2 * t) return;
  // The limit is one lower than at opening because a file is about to be added: with a maximum of
  // 50, the purge aims at 48 older files, the new one makes 49 and the current file 50.
  PurgerFichiersPrecedents(FNombreMaxFichiers - 1);

  const TNoeudDom liste = ListePrecedents();
  const std::optional<int32_t> indiceMax = liste ? Entier(liste.getAttribute(kIndiceMax)) : std::nullopt;
  int32_t numero = indiceMax.value_or(-1);
  QString nom;
  // Takes the first number after INDICEMAX whose file is absent or can be deleted. A leftover file
  // can come from a rotation interrupted before the current journal was saved; its events are then
  // still in the current file.
  for (int32_t essai = 0;; ++essai) {
    if (essai >= kEssaisNumeroMax || numero == std::numeric_limits<int32_t>::max()) return;
    ++numero;
    nom = Format(FModeleFichierPrecedent, {numero});
    if (LibererFichier(CheminFichierPrecedent(nom))) break;
  }

  // The rotation trims a deep copy, so FDocument is untouched until the older file is written. A
  // document holds a single root element, hence the removal of the new root before the copy takes
  // its place.
  const TDocumentDom ancien = TXMLUtils::NouveauDocumentAvecRacine(kRoot);
  const TNoeudDom copie = VerifierDom(ancien.importNode(FDocument.documentElement(), true));
  VerifierDom(ancien.removeChild(ancien.documentElement()));
  VerifierDom(ancien.appendChild(copie));
  if (const TNoeudDom l = Fils(copie, kJournauxPrecedents)) VerifierDom(copie.removeChild(l));
  if (const TNoeudDom events = Fils(copie, kEvents)) {
    const std::vector<TNoeudDom> copies = ElementsFils(events);
    for (size_t i = static_cast<size_t>(t); i < copies.size(); ++i) VerifierDom(events.removeChild(copies[i]));
  }
  // Must come before the changes to the current journal: if this throws, no event has left
  // FEvents, and Ajouter still saves them all in the current file.
  Sauver(ancien, CheminFichierPrecedent(nom));

  VerifierDom(liste.setAttribute(kIndiceMax, QString::number(numero)));
  for (int32_t i = 0; i < t; ++i) VerifierDom(FEvents.removeChild(evenements[static_cast<size_t>(i)]));
  const TNoeudDom journal = VerifierDom(FDocument.createElement(kJournal));
  VerifierDom(journal.appendChild(VerifierDom(FDocument.createTextNode(nom))));
  // The new file goes in front, so that it becomes index 1 of a query. On an empty list firstChild
  // is nil and the entry is simply appended.
  VerifierDom(liste.insertBefore(journal, liste.firstChild()));
}

// Index 0 is the current journal, 1 the newest older file, and so on. A negative index, an
// unlisted or missing file, or a caught exception gives nil, which the public methods turn into
// their own empty result.
TDocumentDom TAdminServeurJournalEvenement::Requete(const QStringList& categories, int32_t indice) {
  try {
    if (!FDocument) Ouvrir();
    const TNoeudDom liste = ListePrecedents();
    if (!liste || indice < 0) return TDocumentDom();
    const std::vector<TNoeudDom> fichiers = ElementsFils(liste);
    const auto chemin = [&](int32_t k) -> QString {
      if (k < 1 || k > static_cast<int32_t>(fichiers.size())) return QString();
      const QString c = CheminFichierPrecedent(fichiers[static_cast<size_t>(k - 1)].text());
      return Existe(c) ? c : QString();
    };
    const auto existe = [&](int32_t k) { return k == 0 || !chemin(k).isEmpty(); };

    TDocumentDom cible;
    if (indice == 0) {
      cible = FDocument;
    } else if (const QString c = chemin(indice); c.isEmpty() || !TDocumentDom::ChargerFichier(c, cible)) {
      return TDocumentDom();
    }
    // Both flags are about neighbouring indexes, so the previous journal is the newer one. With
    // two older files on disk, index 0 gives false and true, and index 2 gives true and false.
    const bool precedent = indice > 0 && existe(indice - 1);
    const bool suivant = indice < std::numeric_limits<int32_t>::max() && existe(indice + 1);

    const TDocumentDom resultat = TXMLUtils::NouveauDocument();
    const TNoeudDom racine = TXMLUtils::AjouterNoeudFils(resultat, kRoot);
    TXMLUtils::AjouterNoeudTexte(racine, u"JOURNALPRECEDENT"_qs, Booleen(precedent));
    TXMLUtils::AjouterNoeudTexte(racine, u"JOURNALSUIVANT"_qs, Booleen(suivant));
    const TNoeudDom events = TXMLUtils::AjouterNoeudFils(racine, kEvents);
    if (const TNoeudDom source = cible.documentElement()) {
      // importNode copies each event into the result document, so the in-memory journal keeps its
      // own nodes.
      for (const TNoeudDom& e : SelectionnerNoeuds(source, CheminEvenements(categories)))
        VerifierDom(events.appendChild(VerifierDom(resultat.importNode(e, true))));
    }
    return resultat;
  } catch (const std::exception&) {
    return TDocumentDom();
  }
}

TNoeudDom TAdminServeurJournalEvenement::GetNoeudJournal(const QStringList& categories, int32_t indiceJournal) {
  const TDocumentDom resultat = Requete(categories, indiceJournal);
  return resultat ? resultat.documentElement() : TNoeudDom();
}

QString TAdminServeurJournalEvenement::GetJournal(const QStringList& categories, int32_t indiceJournal) {
  const TNoeudDom noeud = GetNoeudJournal(categories, indiceJournal);
  return noeud ? noeud.xml() : QString();
}

QString TAdminServeurJournalEvenement::GetExtractionJournal(const TypeTableauChampsDescripteur& descripteur) {
  // The extractor receives the path of the current file only, so it is not told of the older ones.
  return FExtracteur ? FExtracteur->ExtraireJournal(FFichier, descripteur) : QString();
}

QString TAdminServeurJournalEvenement::EncadrerMarqueur(const QString& valeur) { return u"<*"_qs + valeur + u"*>"_qs; }

TDocumentDom TAdminServeurJournalEvenement::JournalEvenements(const QStringList& categories, int32_t indiceJournal) {
  const TDocumentDom resultat = Requete(categories, indiceJournal);
  return resultat ? resultat : TXMLUtils::NouveauDocument();
}

TDocumentDom TAdminServeurJournalEvenement::ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) {
  const QString texte = GetExtractionJournal(descripteur);
  TDocumentDom document;
  if (texte.isEmpty() || !TDocumentDom::ChargerTexte(texte, document)) return TDocumentDom();
  return document;
}

}  // namespace orvane
