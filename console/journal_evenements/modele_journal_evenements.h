// What the event journal viewer shows, without its widgets: the pages of a
// journal source, the rows of the current page and the text, picture and
// hint of each cell. A page starts at a journal number and takes that
// journal and the older ones that "JOURNALSUIVANT" chains to it, up to 500
// events; the page starts met so far are kept, so that "Précédents" and
// "Suivants" move between known pages and "Rafraîchir" forgets them.
//
//   auto* modele = Creer<TModeleJournalEvenements>();
//   IPtr<IActualisable> garde(modele);
//   modele->Initialiser(source, {u"SECURITE"_qs}, {});   // loads page 1
//   for (int32_t r = 0; r < modele->NombreLignes(); ++r)
//     texte = modele->TexteCellule(colMessage, r);
//   if (modele->SuivantActif()) modele->Suivant();
//
// Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/source_journal_evenements.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/date_time.h"
#include "platform/systeme/dom_xml.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_Date, "Date");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_Niveau, "Niv.");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_Categorie, "Catégorie");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_Message, "Message");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_Rafraichir, "Rafraîchir");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_HintPrecedents, "Précédents");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_HintSuivants, "Suivants");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_HintAssistance,
                         "Envoyer le journal d'évènements à l'assistance d'ORVANE");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_HintNiveauInformation, "Information");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_HintNiveauAvertissement, "Avertissement");
OV_TEXTE_RESSOURCE_UNITE(FrameJournalEvenements, RS_HintNiveauErreur, "Erreur");

// The most events of one page, and the most journals that one reload reads
// after the page's first (a source that chains empty journals forever
// still ends the reload).
inline constexpr int32_t kNombreMaxEvenementsPage = 500;
inline constexpr int32_t kNombreMaxJournauxSuivants = 1000;
// The width of the hint of an HTML message, in pixels.
inline constexpr int32_t kLargeurHintHTML = 700;

enum TypeColListeEvenements : uint8_t { colDate, colNiveau, colCategorie, colMessage };

// What the event list shows in one column.
struct TDescriptionColonneListeEvenements {
  TypeColListeEvenements Colonne;
  const char16_t* Nom;
  const TexteRessource* Titre;  // shown in bold
  int32_t Largeur;
  bool Centre;  // centred, else left aligned
};

// The four columns, in display order.
const std::array<TDescriptionColonneListeEvenements, 4>& ColonnesListeEvenements();

// The hint of a cell: plain text, or HTML to lay out at a width.
struct TypeHintCellule {
  QString Texte;
  bool HTML = false;
  int32_t Largeur = 0;
  // Shown also when the cell's text is not cut.
  bool Toujours = false;

  friend bool operator==(const TypeHintCellule&, const TypeHintCellule&) = default;
};

// The picture names of the levels "0", "1" and "2".
inline constexpr char16_t kImageEvenementInformation[] = u"EvenementInformation";
inline constexpr char16_t kImageEvenementAvertissement[] = u"EvenementAvertissement";
inline constexpr char16_t kImageEvenementErreur[] = u"EvenementErreur";

// An XML date-time ("2024-03-05T08:05:00.123+01:00", "...Z", or without
// zone for a local time) as a local date-time; nothing when it is not one.
std::optional<TDateTime> DateHeureXmlEnLocal(const QString& texte);

class TModeleJournalEvenements : public TObjetInterfacable, public IActualisable {
 public:
  // Frees itself at its last release. Without a source the list is empty.
  TModeleJournalEvenements();

  // Keeps the source, the categories and the descriptor (an extraction when
  // not empty), goes back to the first page and reloads.
  void Initialiser(ISourceJournalEvenements* source, const QStringList& categories,
                   const TypeTableauChampsDescripteur& descripteur);

  // Reloads the current page. A source that raises leaves no document.
  void Actualiser() override;
  // The navigation: the page before, the page after, and the first page
  // with the page starts forgotten; each reloads.
  void Precedent();
  void Suivant();
  void Rafraichir();

  bool AvecSource() const { return FSource != nullptr; }
  ISourceJournalEvenements* Source() const { return FSource.get(); }
  bool AvecDocument() const { return static_cast<bool>(FDocument); }
  // The empty-area message shows without a source or a document.
  bool MessageZoneVide() const { return !FSource || !FDocument; }
  // The page number shown ("1" for the first page); empty without a source.
  QString LibellePage() const;
  bool PrecedentActif() const;
  bool SuivantActif() const;
  int32_t PageCourante() const { return FPageCourante; }
  const std::vector<int32_t>& DebutsPages() const { return FDebutsPages; }
  // Hidden when there is exactly one category.
  bool ColonneVisible(TypeColListeEvenements colonne) const;

  // The rows below the title row, the last event of the document first.
  int32_t NombreLignes() const { return static_cast<int32_t>(FEvenements.size()); }
  // The "EVENT" element of a row; nil outside the list.
  TNoeudDom EvenementDeLigne(int32_t ligne) const;
  // The text of a cell (empty for the level, which shows a picture).
  QString TexteCellule(TypeColListeEvenements colonne, int32_t ligne);
  // The picture name of the level cell; empty for none.
  QString ImageCellule(TypeColListeEvenements colonne, int32_t ligne) const;
  TypeHintCellule HintCellule(TypeColListeEvenements colonne, int32_t ligne);
  // The message of an event: the text of its serialised IEvenementJournal
  // object when it holds one, else its "MESSAGE".
  QString MessageEvenement(int32_t ligne);

  // The current document (nil when none).
  const TDocumentDom& Document() const { return FDocument; }

  // Called at the end of each reload (the widgets show the new page).
  void SetSurChangement(std::function<void()> surChangement) { FSurChangement = std::move(surChangement); }
  // The factory of the progress shown while a page loads; the registered
  // IFabriqueProgression when none is given, no progress without either.
  void SetFabriqueProgression(IFabriqueProgression* fabrique) { FFabriqueProgression = fabrique; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The source's journal n, or its extraction for the first journal of an
  // extraction page; nil when the source raises.
  TDocumentDom Demander(int32_t n, bool premier);
  // The reload without the change notice.
  void ChargerPage();

  IPtr<ISourceJournalEvenements> FSource;
  QStringList FCategories;
  TypeTableauChampsDescripteur FDescripteur;
  TDocumentDom FDocument;
  std::vector<TNoeudDom> FEvenements;             // in document order
  std::vector<std::optional<QString>> FMessages;  // by event, once computed
  std::vector<int32_t> FDebutsPages{0};
  int32_t FPageCourante = 0;
  std::function<void()> FSurChangement;
  IPtr<IFabriqueProgression> FFabriqueProgression;
};

}  // namespace orvane
