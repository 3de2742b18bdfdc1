// Client-server tables: the article tables that travel between a server and
// its clients. Each article carries, besides its local number, an identifier
// kept in a Cardinal field of its content, issued from a counter that rolls
// back with transactions; an order over that field maps identifiers to local
// numbers and back. Articles may refer to articles of another (or the same)
// table through a field holding the referred number; each such link is a
// TReferencement owned by the referring table and known to the referred one,
// so that a referred article is never deleted.
//
//   class TXiEleves : public TXiClientServeur_ {      // a concrete table
//     TXiEleves() : TXiClientServeur_(TArticle<TEleve>::Classe()) { DeclarerIdent(u"Ident"_qs); }
//   };
//   eleves->NumeroDeIdentExistant(ident);            // raises EExceptionArticleInexistant when unknown
//   classes->SupprimerArticlesControles({n});        // raises while an eleve refers to n
//
// Not thread-safe: a table and its references belong to one thread.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/containers/liste.h"
#include "tables/custom_xi.h"
#include "tables/index_xi.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

class TXiClientServeur_;
class TReferencement;

using TReferencements = std::vector<TReferencement*>;

OV_TEXTE_RESSOURCE(STentativeSuppressionArticleReference, "Tentative de suppression d'un article référencé");
OV_TEXTE_RESSOURCE(SChampIdentInexistant, "Champ identifiant %s inexistant ou non Cardinal");

// The persistence front of a table: creations, modifications and deletions
// of articles pass through it (the stream form of the table is one). Each
// operation raises the error result it meets (as an EResultat).
class IPersistanceXi : public virtual IInterface {
 public:
  OV_INTERFACE(IPersistanceXi, IInterface, "{3D0C6E1B-7F24-4B95-8E61-A2C45D9B0E17}")
  // Creates an article from the row (which gets its identifier and is
  // refreshed from the stored article); answers its number.
  virtual Cardinal CreerArticle(void* ligne) = 0;
  // Modifies article numero from the row, refreshed from the stored article.
  virtual void ModifierArticle(Cardinal numero, void* ligne) = 0;
  virtual void SupprimerArticles(std::span<const Cardinal> numeros) = 0;
  // The table's name in its base.
  virtual QString NomTable() = 0;
};

// What a client-server table offers through an interface: its persistence
// front, which the table does not count (its owner clears it when it goes).
class IXiClientServeur : public virtual IInterface {
 public:
  OV_INTERFACE(IXiClientServeur, IInterface, "{A2413BD6-3364-4962-806E-9F975AB2BE78}")
  virtual IPersistanceXi* GetPersistance() = 0;
  virtual void SetPersistance(IPersistanceXi* persistance) = 0;
};

// One link from a field of a referring table (FOwner) to the articles of a
// referred table. The referring table owns it (AjouterReference). Every
// operation is given by the concrete reference; the tables here call the
// value, modification and deletion checks, ReagirTable and
// ListeNumerosReferencant, the others serve the data server's own code.
class TReferencement : public TObject {
 public:
  TReferencement(TXiClientServeur_* owner, const TInfoChamp* champ) : FChamp(champ), FOwner(owner) {}
  ~TReferencement() override;

  // Whether the reference field of the content holds an acceptable value
  // (strictly: for value checks; loosely: to let a modification pass).
  virtual bool ValeurAcceptable(const void* contenu, bool stricte) = 0;
  // The referred number that the reference field of the content holds.
  virtual Cardinal ValeurReferencee(const void* contenu) = 0;
  // Whether the reference field of the content is not zero.
  virtual bool ValeurNonNulle(const void* contenu) = 0;
  // Writes the referred number into the reference field of the content.
  virtual void DefinirValeurReferencee(void* contenu, Cardinal numero) = 0;
  // Whether every referring article must refer to an article (no zero).
  virtual bool ReferenceObligatoire() = 0;
  // Whether articles of one table that refer to each other through this
  // link may be deleted together.
  virtual bool AutoriseSuppressionConjointe() = 0;
  // Whether deleting a referred article may delete the articles referring to it.
  virtual bool AutoriseSuppressionEnCascade() = 0;
  // Whether the content may change from ancien to nouveau.
  virtual bool ModificationAcceptable(const void* nouveau, const void* ancien) = 0;
  // Told that article numero of the referred table was modified.
  virtual void ReagirModification(Cardinal numero) = 0;
  virtual void ReagirTable() = 0;
  // The numbers of the articles of FOwner that refer, through FChamp, to
  // article numeroArticle of tableDest; an article referring to itself is
  // left out when asked.
  virtual TypeListe<Cardinal> ListeNumerosReferencant(TXiClientServeur_* tableDest, Cardinal numeroArticle,
                                                      bool ignorerAutoreference) = 0;

  // The reference's text form (its class name here).
  virtual QString ToString() const { return ClassName(); }
  // ToString, then the numbers in brackets: "R[3, 5]".
  QString ToStringAvecNumeros(std::span<const Cardinal> numeros) const;

  const TInfoChamp* Champ() const { return FChamp; }
  TXiClientServeur_* Owner() const { return FOwner; }
  // The referred table while both tables live.
  TXiClientServeur_* TableReferencee() const { return FTableReferencee; }

 protected:
  const TInfoChamp* FChamp;
  TXiClientServeur_* FOwner;

 private:
  friend class TXiClientServeur_;
  TXiClientServeur_* FTableReferencee = nullptr;
};

// The base of the refusals of client-server tables.
OV_DECLARER_EXCEPTION(EOperationImpossibleCS, Exception);

// A deletion refused because the article is referred to. The message is
// "Tentative de suppression d'un article référencé"; under the debug option
// it goes on with " :" and each reference that lists referring articles,
// with their numbers in brackets (those references are kept).
class EExceptionReferencementArticleSurSuppression : public EOperationImpossibleCS {
 public:
  EExceptionReferencementArticleSurSuppression(TXiClientServeur_* table, Cardinal numeroArticle,
                                               const TReferencements& referencements);
  const char* ClassName() const noexcept override { return "EExceptionReferencementArticleSurSuppression"; }
  [[noreturn]] void Relever() const override { throw *this; }

  const TReferencements& Referencements() const { return FReferencements; }
  TXiClientServeur_* Table() const { return FTable; }
  Cardinal NumeroArticle() const { return FNumeroArticle; }

 private:
  TReferencements FReferencements;
  TXiClientServeur_* FTable;
  Cardinal FNumeroArticle;
};

// Flags of ModifierArticleControle.
enum TypeOptionModificationCS : uint8_t {
  // A reference that refuses the modification lets it pass when the new
  // value is loosely acceptable.
  AccepterValeurNonStricte = 1,
  // The identifier may change.
  SansControleIdent = 2,
};

// What a rollback takes back of a client-server table: its last identifier too.
struct TEtatXiClientServeur : TEtatXi {
  Cardinal DernierIdent = 0;
};

class TXiClientServeur_ : public TCustomXi, public virtual IXiClientServeur {
 public:
  explicit TXiClientServeur_(const TypeClasseArticleXi& classeArticle);
  // Frees the references it owns and unlinks every reference from both sides.
  ~TXiClientServeur_() override;

  // --- IXiClientServeur ---
  IPersistanceXi* GetPersistance() override { return FPersistance; }
  void SetPersistance(IPersistanceXi* persistance) override { FPersistance = persistance; }

  // --- Overridden operations ---
  // ModifierArticleControle without options.
  bool ModifierArticle(Cardinal numero, const void* contenu) override;
  // ModifierArticle, the content copied.
  bool ModifierArticleDeplace(Cardinal numero, void* contenu) override { return ModifierArticle(numero, contenu); }
  // ModifierArticle of a copy of the article holding the new value.
  bool ModifierEntierArticle(Cardinal numero, int32_t offset, int32_t valeur) override;
  // ModifierArticle of a copy of the article holding the new field.
  bool EchangerChamp(Cardinal numero, int32_t offset, void* valeur, int32_t taille,
                     void (*echanger)(void* champ, void* valeur)) override;
  // The inherited check; then each outgoing reference whose field is among
  // the first fields checked must find the value acceptable (or, with the
  // option xi.autoriseZeroDansMasqueRecherche, zero).
  bool VerifierValeursChamps(const void* contenu, std::span<const TInfoChamp* const> champs, int32_t nbMax) override;

  // --- Added virtual operations ---
  // The base of tables gives the table its position in the base; nothing here.
  virtual void DefinirPosition(int32_t /*position*/) {}
  // ReagirTable of each outgoing reference.
  virtual void ReagirReferences();
  // Creates the table's outgoing references (AjouterReference) once the
  // tables it refers to exist; given by the concrete table, called by its
  // base's own code.
  virtual void DeclarerReferences() = 0;
  // Whether the table's articles travel to the clients; a table kept on the
  // server answers false.
  virtual bool TransmiseAuxClients() { return true; }
  virtual void DefinirValeur(int32_t valeur) { FValeur = valeur; }

  // --- Identifiers (every one answers 0 without an identifier order) ---
  Cardinal IdentDeContenu(const void* contenu) const;
  // Writes the identifier into the content; nothing without the order.
  void DefinirIdent(void* contenu, Cardinal ident) const;
  // The local number of the article carrying the identifier; 0 when none.
  Cardinal NumeroDeIdent(Cardinal ident);
  // The identifier of the article; 0 when it does not exist.
  Cardinal IdentDeNumero(Cardinal numero) const;
  // 0 for 0; else NumeroDeIdent, raising EExceptionArticleInexistant for an unknown identifier.
  Cardinal NumeroDeIdentExistant(Cardinal ident);
  // 0 for 0; else IdentDeNumero, raising EExceptionArticleInexistant for an absent article.
  Cardinal IdentExistant(Cardinal numero) const;
  // Every local number in identifier order (empty without the order).
  std::vector<Cardinal> NumerosOrdreIdent();
  Cardinal DernierIdent() const { return FDernierIdent; }
  void DefinirDernierIdent(Cardinal ident) { FDernierIdent = ident; }
  // Local identifiers (the 200000 highest Cardinal values) were issued by no server.
  static bool EstIdentLocal(Cardinal ident) { return ident > 4294767295u; }

  // --- Controlled changes ---
  // The modification when ControlerModification passes; false otherwise
  // (the status is then not changed).
  bool ModifierArticleControle(Cardinal numero, const void* contenu, uint8_t options);
  // ControlerSuppression (raises when refused), then the deletion through
  // the persistence front when there is one, else SupprimerArticles.
  bool SupprimerArticlesControles(std::span<const Cardinal> numeros);
  bool ControlerModification(Cardinal numero, const void* nouveau, uint8_t options);
  // Raises EExceptionReferencementArticleSurSuppression before anything is
  // deleted when an article is referred to. Number 0 alone checks nothing;
  // articles of this table that refer only to each other may go together
  // when an incoming reference allows it.
  void ControlerSuppression(std::span<const Cardinal> numeros);
  // Whether some incoming reference lists an article referring to numero.
  bool EstReference(Cardinal numero);
  // How many articles refer to numero, over every incoming reference.
  int32_t NombreReferences(Cardinal numero);
  // Deletes, controlled, every article that nothing refers to; a refused
  // deletion is skipped and the purge goes on.
  void PurgerArticlesNonReferences();

  // --- References ---
  // Registers the reference (owned from now on) as outgoing here and
  // incoming on the referred table.
  void AjouterReference(TReferencement* reference, TXiClientServeur_* tableReferencee);
  const TReferencements& ReferencesSortantes() const { return FReferencesSortantes; }
  const TReferencements& ReferencesEntrantes() const { return FReferencesEntrantes; }

  TIndexComparaison_* OrdreIdent() const { return FOrdreIdent; }
  int32_t ChampIdent() const { return FChampIdent; }
  TObject* ContexteBase() const { return FContexteBase; }
  void SetContexteBase(TObject* contexte) { FContexteBase = contexte; }
  int32_t Valeur() const { return FValeur; }

 protected:
  // Takes the Cardinal field of that name as the identifier, and a unique
  // order over it. Raises Exception for a field that is not a Cardinal.
  void DeclarerIdent(const QString& nomChamp);

  std::unique_ptr<TEtatXi> CreerEtat() const override { return std::make_unique<TEtatXiClientServeur>(); }
  void CopierEtat(TEtatXi& etat) const override;
  void ReprendreEtat(const TEtatXi& etat) override;
  bool GetInterface(const TGUID& iid, void** objet) override;

  int32_t FChampIdent = -1;
  Cardinal FDernierIdent = 0;
  TIndexComparaison_* FOrdreIdent = nullptr;
  TObject* FContexteBase = nullptr;
  TReferencements FReferencesSortantes;
  TReferencements FReferencesEntrantes;
  int32_t FValeur = 0;
  IPersistanceXi* FPersistance = nullptr;
};

}  // namespace orvane
