/*
 * Gathers a training planner's whole user interface in one window class: its controls, its event
 * handlers and the state they share. User actions and window messages come in through the public
 * handlers, and SetFormState moves the window from one integer state to another. The flags and the
 * two state numbers belong to the window as a whole, so handlers of different pages can affect one
 * another through them. The private part holds the steps that build, fill and bind the pages, and
 * the few objects the window owns outright. Methods that reach controls through the fields depend
 * on the building steps having run first.
 */
#pragma once

#include "model/DataModule.h"
#include "platform/ui/WindowMessages.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <array>
#include <memory>

// Forward declarations are enough here because the class holds these types by pointer or names
// them in parameters. A source file that calls into a control has to include that control's own
// header, and changing a control's header does not force a rebuild of everything that includes
// this one.
class QLabel;
class QLineEdit;
class QSplitter;
class QGroupBox;
class TColorDialog;
class TDBGridKXP;
class TDCOutBar;
class TDCOutBarGroup;
class TDCOutHeader;
class TDataSet;
class TFlatButton;
class TFlatCheckBox;
class TFlatColorComboBox;
class TFlatComboBox;
class TFlatEdit;
class TFlatGroupBox;
class TFlatHint;
class TFlatMaskEdit;
class TFlatMemo;
class TFlatPanel;
class TFlatSpeedButton;
class TMainMenu;
class TMenuItem;
class TNotebook;
class TOpenPictureDialog;
class TPopupMenu;
class TPrescriptionController;
class TPrinterSetupDialog;
class TStringGrid;
class TSystem;
class TTabSet;
class TTabSheet;
class TTranslator;
class TTreeNode;
class TWorkoutController;
class TvgDBTreeView;
class TvgPageControl;
class TYearPlanner;

// Message numbers counted up from WM_APP, the base Windows sets aside for an application's private
// messages. With its value of 0x8000 the two come to 0x8014 and 0x8015. A sender has to use the
// same numbers, so changing an offset here breaks any sender built with the old one.
inline constexpr unsigned WM_ASSESSMENTRESULT = WM_APP + 0x14;
inline constexpr unsigned WM_ASSESSMENTRESULT2 = WM_APP + 0x15;

// What SetFormState shows: the page, the header, the side bar and the enabled menu commands.
// The values are the window's integer interface; any other value only sets FormState.
enum TFormState : int {
    // State values are not notebook page numbers: the subject list is state 30 but page 6, and the
    // configuration is state 60 but page 12. The enum is unscoped, so a name converts to the int
    // that SetFormState takes without a cast, while turning an int back into a TFormState needs
    // one.
    stStartPage = 10,
    stSavedOrDeleted = 20,
    stSubjectList = 30,
    stSubjectData = 40,
    stPrescriptionData = 50,
    stConfiguration = 60,
    stWorkoutOnView = 70,
    stUnsavedChanges = 80,
    stPrescriptionPlanner = 90,
};

// The program's main window: side bar, header, notebook of pages, main and popup menus,
// and the form state that decides what of it shows.
class TpMainFormPeriodization : public QMainWindow, public TSubjectButtons {
    Q_OBJECT

public:
    // The class name and caption other programs address window messages to.
    static const QString WindowClassName;
    // Both strings are QString objects set up when their source file's static objects are
    // initialised. Static objects in other source files cannot count on them being filled yet,
    // because C++ leaves the order between source files open.
    static const QString WindowCaption;

    // An owner becomes the Qt parent and deletes the window along with itself, so nothing else may
    // delete it then. With the default null owner, its lifetime rests with whoever created it.
    explicit TpMainFormPeriodization(QWidget* owner = nullptr);
    // The destructor must be defined in a source file that sees the full TSystem,
    // TPrescriptionController and TWorkoutController, because unique_ptr cannot delete a type that
    // is only forward declared. Its body runs while the owned objects still exist. They go next,
    // and child widgets still left are deleted last, by the QObject base.
    ~TpMainFormPeriodization() override;

    // Takes an int rather than a TFormState, so numbers outside the enum are accepted. A call with
    // 45, for example, leaves FormState at 45 and the page, header, side bar and menus as they
    // were.
    void SetFormState(int state);
    void TranslateRuntimeTexts();
    // The message is passed by reference, so a handler can write into it and the caller sees the
    // change after the call returns.
    void Dispatch(TMessage& Message);

    // Menu commands.
    void MainMenuClick(QObject* Sender);
    // The handlers are ordinary member functions, not declared as slots. They can be connected by
    // member pointer or lambda, but the string-based SLOT form would not find them. Sender is a
    // plain QObject pointer, so a handler that needs the control itself has to cast it.
    void NewPrescriptionClick(QObject* Sender);
    void OpenPrescriptionClick(QObject* Sender);
    void SavePrescriptionClick(QObject* Sender);
    void ClosePrescriptionClick(QObject* Sender);
    void ConfigurePrinterClick(QObject* Sender);
    void PrintMenuClick(QObject* Sender);
    void ExitClick(QObject* Sender);
    void About1Click(QObject* Sender);
    void pFlatComboBoxLanguageChange(QObject* Sender);

    // Key filters.
    void pIntegerFlatEditKeyPress(QObject* Sender, QChar& Key);
    // Key is a non-const reference in the key filters, so a filter acts by changing the caller's
    // character and not by returning a verdict. Code that calls a filter must go on with the
    // changed Key, not with a copy taken before the call.
    void SomenteNumeros(QObject* Sender, QChar& Key);
    void SomenteLetras(QObject* Sender, QChar& Key);
    void pStringGridResultsKeyPress(QObject* Sender, QChar& Key);

    // The VT assessment page.
    void pFlatButtonNewVTAssessmentClick(QObject* Sender);
    void pFlatButtonDeleteVTAssessmentClick(QObject* Sender);
    void pTabSetPhysicalEvaluationsChange(QObject* Sender);
    // The column comes before the row here, the reverse of the row and column order in Qt's own
    // table classes. Both are ints, so swapped arguments compile without a warning. CanSelect is
    // the way to answer the caller, as the method returns nothing.
    void pStringGridResultsSelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void pStringGridResultsSetEditText(QObject* Sender, int ACol, int ARow, const QString& Value);
    void pStringGridResultsExit(QObject* Sender);
    void pFlatEdit2MinRecHRExit(QObject* Sender);
    void pFlatComboBoxFitnessScoreExit(QObject* Sender);

    // Start page and subject list: the moves between form states.
    void pFlatButtonNewPrescrpClick(QObject* Sender);
    void pFlatButtonCancelOpenNewClick(QObject* Sender);

    // Subject list and subject data pages.
    void pFlatEditSubjectFindChange(QObject* Sender);
    void pFlatButtonNewSubjectClick(QObject* Sender);
    void pFlatButtonEditSubjectClick(QObject* Sender);
    void pFlatButtonDeleteSubjectClick(QObject* Sender);
    void pFlatButtonNewPrescriptionClick(QObject* Sender);
    void pFlatButtonEditPrescriptionClick(QObject* Sender);
    void pFlatButtonDeletePrescriptionClick(QObject* Sender);
    void pFlatButtonSaveSubjectClick(QObject* Sender);
    void pFlatButtonSaveSubjectAndNewPrescriptionClick(QObject* Sender);
    void pFlatButtonCancelSubjectChangesClick(QObject* Sender);
    void pFlatEditSubjectBirthDateExit(QObject* Sender);

    // Prescription head, its tabs and the goal beside the assessments.
    void pFlatEditPrescriptionDateExit(QObject* Sender);
    void pFlatEditNextEvalDateExit(QObject* Sender);
    void pFlatComboBoxOperatorExit(QObject* Sender);
    void pFlatButtonOperatorsClick(QObject* Sender);
    // One handler stands for the seven weekday boxes, and Sender is its sole argument, so that is
    // where it can learn which box was clicked.
    void pFlatCheckBoxAvailableDayClick(QObject* Sender);
    void pFlatButtonQuickRefClick(QObject* Sender);
    void pvgPageControlPrescriptionChange(QObject* Sender);
    // The Changing handler can answer through AllowChange, while the Change handler above has no
    // such argument. A check that has to hold the user on the current tab therefore belongs here.
    void pvgPageControlPrescriptionChanging(QObject* Sender, bool& AllowChange);
    void pFlatComboBoxGoalExit(QObject* Sender);
    void pFlatButtonGoalsClick(QObject* Sender);

    // The subjects query's after-scroll handler keeps these in step with the rows.
    void EnableSubjectButtons(bool enabled) override;
    // This pair overrides TSubjectButtons, so a caller can switch the buttons through that small
    // base without knowing the window class. The calls follow the movement of rows in the query,
    // so they may come often and not just after a click.
    void EnablePrescriptionButtons(bool enabled) override;

    // The workout page and the planner's double click.
    void YearPlannerDblClick(QObject* Sender);
    void pPopupEditWorkoutMenuItem1Click(QObject* Sender);
    void pPopupEditWorkoutMenuItem2Click(QObject* Sender);
    void pFlatButtonPrevIntervalsClick(QObject* Sender);
    void pFlatButtonNextIntervalsClick(QObject* Sender);
    void pFlatButtonWorkoutOkClick(QObject* Sender);
    void pFlatButtonViewVTDataClick(QObject* Sender);
    void FormResize();
    void Splitter1Moved(int position);

    // The side bar's library trees and the planner's other mouse and drag events.
    void pDCOutBarChanging(QObject* Sender, TDCOutBarGroup* NewGroup, bool& AllowChange);
    // Being static, it cannot read the window's fields: the query text cannot depend on the form
    // state or the selected items, and it can be built without a window.
    static QString BuildTrainingItemsQuery();
    void pDBTreeViewCreateNode(QObject* Sender, TTreeNode* Node, TDataSet* DataSet);
    void pDBTreeViewGetImageIndex(QObject* Sender, TTreeNode* Node);
    void pDBTreeViewWorkoutsDblClick(QObject* Sender);
    void pDBTreeViewWorkoutsStartDrag(QObject* Sender);
    void pDBTreeViewMicrocyclesStartDrag(QObject* Sender);
    void pDBTreeViewMesocyclesStartDrag(QObject* Sender);
    void pDBTreeViewMacrocyclesStartDrag(QObject* Sender);
    void YearPlannerClick(QObject* Sender);
    // Accept carries the answer back to the drag source while the pointer moves over the planner.
    // It is separate from the drop itself, so changing data here would act before the user has let
    // go.
    void YearPlannerDragOver(QObject* Sender, QObject* Source, int X, int Y, bool& Accept);
    // The arguments give the source control and the drop point, but not which library item was
    // dragged. That has to come from elsewhere, and DraggedItemID is the window's field for it.
    void YearPlannerDragDrop(QObject* Sender, QObject* Source, int X, int Y);
    void YearPlannerMouseRightClick(QObject* Sender);
    void YearPlannerYearChanged(QObject* Sender);
    void pPopupMenuItem1Click(QObject* Sender);
    void pPopupMenuItem2Click(QObject* Sender);
    // Key preview: sees every key typed into the window before the focused control does.
    void FormKeyPress(QObject* Sender, QChar& Key);

    // The cycle construction and operation pages, reached through the Periodization menu.
    void PeriodizationWorkoutsClick(QObject* Sender);
    void PeriodizationMicrocyclesClick(QObject* Sender);
    void PeriodizationMesocyclesClick(QObject* Sender);
    void PeriodizationMacrocyclesClick(QObject* Sender);
    void FlatButton10Click(QObject* Sender);
    void FlatButton33Click(QObject* Sender);
    void FlatButton35Click(QObject* Sender);
    void pFlatButtonNewWorkoutClick(QObject* Sender);
    void pFlatButtonNewMicrocycleClick(QObject* Sender);
    void pFlatButtonNewMesocycleClick(QObject* Sender);
    void pFlatButtonNewMacrocycleClick(QObject* Sender);
    void pFlatButtonReturnFromMacrocyclesClick(QObject* Sender);

    // The configuration page: menu commands, its page control and its three tabs.
    void ConfigurationTrainingZonesClick(QObject* Sender);
    void ConfigurationUserClick(QObject* Sender);
    void ConfigSystemClick(QObject* Sender);
    void pvgPageControlConfigEnter(QObject* Sender);
    void pvgPageControlConfigChange(QObject* Sender);
    void pvgPageControlConfigChanging(QObject* Sender, bool& AllowChange);
    void pFlatEditUserServiceNameExit(QObject* Sender);
    void pFlatEditUserAddressExit(QObject* Sender);
    void pFlatEditUserPhoneNumberExit(QObject* Sender);
    void pFlatButtonOkUserClick(QObject* Sender);
    void pFlatButtonCancelUserClick(QObject* Sender);
    void pFlatButtonChangeLogoClick(QObject* Sender);
    void pFlatButtonClearLogoClick(QObject* Sender);
    // The five zone handlers differ by name because their signature has no room for a zone number.
    // The private TrainingZoneItemChange takes that number as an argument, which lets the work be
    // written once.
    void TrainingZone1ItemChange(QObject* Sender);
    void TrainingZone2ItemChange(QObject* Sender);
    void TrainingZone3ItemChange(QObject* Sender);
    void TrainingZone4ItemChange(QObject* Sender);
    void TrainingZone5ItemChange(QObject* Sender);
    // A single handler covers the five colour panels, so the zone has to be worked out from
    // Sender, for instance by finding its position in pFlatPanelColorZone.
    void OnZoneColorPanelClick(QObject* Sender);
    void pFlatComboBoxNumberOfZonesChange(QObject* Sender);
    void pFlatButtonOkZonesClick(QObject* Sender);
    void pFlatButtonCancelZonesClick(QObject* Sender);
    void FlatSpeedButton1Click(QObject* Sender);
    void FlatSpeedButton2Click(QObject* Sender);
    void pFlatButtonColorsDefaultClick(QObject* Sender);
    void pFlatButtonOkSystemClick(QObject* Sender);
    void pFlatButtonCancelSystemClick(QObject* Sender);

    // WM_ASSESSMENTRESULT and WM_ASSESSMENTRESULT2.
    virtual void ImportAssessmentMessage(TMessage& Message);

    // Fields.
    int DraggedItemID = 0;
    // Starts false, so nothing counts as edited until some code sets it. AssessmentChanged is a
    // separate flag, so clearing one leaves the other's pending edits marked.
    bool UserDataChanged = false;
    bool Loaded = false;
    bool AssessmentChanged = false;
    // An int, not a TFormState, because SetFormState also stores numbers outside the enum. The
    // starting 0 is none of the named states, so it can be told apart from a state that was really
    // entered.
    int FormState = 0;
    int ReturnState = 0;

    // Outer level.
    TDCOutBar* pDCOutBar;
    // The single control pointers have no initialiser, so they hold no usable value until they are
    // assigned, and testing one for null before that proves nothing. They also carry no ownership:
    // destroying the members deletes no control.
    TDCOutBarGroup* pDCOutBarGroupDefault;
    TDCOutBarGroup* pDCOutBarGroupWorkouts;
    TDCOutBarGroup* pDCOutBarGroupMicrocycles;
    TDCOutBarGroup* pDCOutBarGroupMesocycles;
    TDCOutBarGroup* pDCOutBarGroupMacrocycles;
    TvgDBTreeView* pDBTreeViewWorkouts;
    TvgDBTreeView* pDBTreeViewMicrocycles;
    TvgDBTreeView* pDBTreeViewMesocycles;
    TvgDBTreeView* pDBTreeViewMacrocycles;
    QSplitter* Splitter1;
    TFlatPanel* pFlatPanelCentral;
    TDCOutHeader* DCOutHeader1;
    TNotebook* pMainNotebook;
    QLineEdit* pEditDummy;

    // Main menu.
    TMainMenu* pMainMenu;
    TMenuItem* Prescription;
    TMenuItem* NewPrescription;
    TMenuItem* OpenPrescription;
    TMenuItem* SavePrescription;
    TMenuItem* ClosePrescription;
    TMenuItem* N8;
    TMenuItem* ConfigurePrinter;
    TMenuItem* PrintMenu;
    TMenuItem* N6;
    TMenuItem* Exit;
    TMenuItem* Rorurododozor;
    TMenuItem* PeriodizationWorkouts;
    TMenuItem* PeriodizationMicrocycles;
    TMenuItem* PeriodizationMesocycles;
    TMenuItem* PeriodizationMacrocycles;
    TMenuItem* Config1;
    TMenuItem* ConfigurationTrainingZones;
    TMenuItem* ConfigurationUser;
    TMenuItem* ConfigSystem;
    TMenuItem* Help1;
    TMenuItem* About1;

    // Popup menus.
    TPopupMenu* pPopupMenu;
    TMenuItem* pPopupMenuItem1;
    TMenuItem* pPopupMenuItem2;
    TPopupMenu* pPopupMenuEditWorkout;
    TMenuItem* pPopupEditWorkoutMenuItem1;
    TMenuItem* pPopupEditWorkoutMenuItem2;

    // Other components.
    QList<QIcon> ImageList1;
    TColorDialog* pColorDialog;
    TOpenPictureDialog* pOpenPictureDialog;
    TPrinterSetupDialog* pPrinterDialog;
    TFlatHint* FlatHint1;
    TTranslator* IvTranslator1;

    // Page 0, start.
    TFlatButton* pFlatButtonNewPrescrp;
    TFlatButton* pFlatButtonEditPrescrp;

    // Page 1, prescription: head.
    TvgPageControl* pvgPageControlPrescription;
    TTabSheet* pTabSheetSubject;
    TTabSheet* pTabSheetPlanner;
    TFlatMaskEdit* pFlatEditPrescriptionDate;
    TFlatMaskEdit* pFlatEditNextEvalDate;
    TFlatEdit* pFlatEditPrescrSubjectName;
    TFlatComboBox* pFlatComboBoxOperator;
    TFlatButton* pFlatButtonOperators;
    QLabel* StaticText1;
    // The days are seven separate fields, Sunday first, and not an array. Code that loops over
    // them has to list them itself and keep that order in step with whatever it stores.
    TFlatCheckBox* pFlatCheckBoxSun;
    TFlatCheckBox* pFlatCheckBoxMon;
    TFlatCheckBox* pFlatCheckBoxTue;
    TFlatCheckBox* pFlatCheckBoxWed;
    TFlatCheckBox* pFlatCheckBoxThu;
    TFlatCheckBox* pFlatCheckBoxFri;
    TFlatCheckBox* pFlatCheckBoxSat;
    TFlatButton* pFlatButtonQuickRef;
    // Page 1: VT assessments.
    TFlatGroupBox* FlatGroupBox30;
    TFlatButton* pFlatButtonNewVTAssessment;
    TFlatButton* pFlatButtonDeleteVTAssessment;
    TTabSet* pTabSetPhysicalEvaluations;
    TFlatPanel* pFlatPanelPhysicalEvaluations;
    TStringGrid* pStringGridResults;
    TFlatEdit* pFlatEdit2MinRecHR;
    TFlatComboBox* pFlatComboBoxFitnessScore;
    TFlatEdit* pFlatEditVTPeak;
    TFlatComboBox* pFlatComboBoxGoal;
    TFlatButton* pFlatButtonGoals;
    // Page 1: planner.
    TYearPlanner* YearPlanner;

    // Page 2, workout.
    TFlatEdit* pFlatEditWorkoutName;
    TFlatEdit* pFlatEditWorkoutNInterv;
    TFlatMemo* pFlatMemoWorkoutNotes;
    TFlatColorComboBox* pFlatColorComboBoxWorkoutColor;
    TNotebook* pNotebookWorkout;
    TFlatEdit* pFlatEditWorkoutGroup;
    TFlatEdit* pFlatEditScheduledWorkoutDate;
    TFlatButton* FlatButton1;
    // Unlike the single pointers, the arrays are value-initialised with braces, so their entries
    // are null until filled. Valid indexes run from 0 to 4, which puts the fifth zone at index 4.
    std::array<TFlatPanel*, 5> pShapeWZoneColor{};
    std::array<QLabel*, 5> pLabelWorkoutZone{};
    TFlatGroupBox* pFlatGroupBoxIntervals;
    QWidget* pPanelGrid;
    TStringGrid* pStringGridWorkout;
    TFlatGroupBox* pFlatGroupBoxCalories;
    std::array<TFlatEdit*, 4> pFlatEditDuration{};
    std::array<TFlatEdit*, 4> pFlatEditCalories{};
    TFlatGroupBox* pFlatGroupBoxWorkoutIntervals;
    // These three arrays run in parallel: one index picks the interval, name and duration panels
    // that belong together. There are seven places, so a workout of 10 intervals cannot show them
    // all at once, and the previous and next buttons below serve to move through them.
    std::array<TFlatPanel*, 7> pPanelInterval{};
    std::array<TFlatPanel*, 7> pPanelName{};
    std::array<TFlatPanel*, 7> pPanelDur{};
    TFlatGroupBox* pFlatGroupBoxScrollPeriods;
    TFlatButton* pFlatButtonPrevIntervals;
    TFlatButton* pFlatButtonNextIntervals;
    TFlatButton* pFlatButtonWorkoutOk;
    TFlatButton* FlatButton2;

    // Pages 3 to 5, cycle construction; 8 to 11, operations.
    TStringGrid* pStringGridMicrocycle;
    TStringGrid* pStringGridMesocycle;
    TStringGrid* pStringGridMacrocycle;
    TFlatButton* pFlatButtonNewWorkout;
    TFlatButton* pFlatButtonEditWorkout;
    TFlatButton* pFlatButtonDeleteWorkout;
    TFlatButton* pFlatButtonReturnFromWorkout;
    TFlatButton* pFlatButtonNewMicrocycle;
    TFlatButton* pFlatButtonEditMicrocycle;
    TFlatButton* pFlatButtonDeleteMicrocycle;
    TFlatButton* pFlatButtonReturnFromMicrocycle;
    TFlatButton* pFlatButtonNewMesocycle;
    TFlatButton* pFlatButtonEditMesocycle;
    TFlatButton* pFlatButtonDeleteMesocycle;
    TFlatButton* pFlatButtonReturnFromMesocycles;
    TFlatButton* pFlatButtonNewMacrocycle;
    TFlatButton* pFlatButtonEditMacrocycle;
    TFlatButton* pFlatButtonDeleteMacrocycle;
    TFlatButton* pFlatButtonReturnFromMacrocycles;

    // Page 6, subject list.
    TFlatEdit* pFlatEditSubjectFind;
    TDBGridKXP* DBGrid1;
    TFlatButton* pFlatButtonNewSubject;
    TFlatButton* pFlatButtonEditSubject;
    TFlatButton* pFlatButtonDeleteSubject;
    TDBGridKXP* DBGrid2;
    TFlatButton* pFlatButtonNewPrescription;
    TFlatButton* pFlatButtonEditPrescription;
    TFlatButton* pFlatButtonDeletePrescription;
    TFlatButton* pFlatButtonCancelOpenNew;

    // Page 7, subject data.
    TFlatEdit* pFlatEditSubjectName;
    TFlatEdit* pFlatEditSubjectID;
    TFlatComboBox* pFlatComboBoxSubjectGender;
    TFlatMaskEdit* pFlatEditSubjectBirthDate;
    TFlatEdit* pFlatEditAddress;
    TFlatEdit* pFlatEditCity;
    TFlatEdit* pFlatEditState;
    TFlatEdit* pFlatEditZIP;
    TFlatEdit* pFlatEditSubjectPhone;
    TFlatEdit* pFlatEditHomePhone;
    TFlatButton* pFlatButtonSaveSubject;
    TFlatButton* pFlatButtonSaveSubjectAndNewPrescription;
    TFlatButton* pFlatButtonCancelSubjectChanges;

    // Page 12, configuration.
    TvgPageControl* pvgPageControlConfig;
    TTabSheet* pTabSheetUser;
    TTabSheet* pTabSheetTrainingZones;
    TTabSheet* pTabSheetSystem;
    TFlatEdit* pFlatEditUserServiceName;
    TFlatEdit* pFlatEditUserAddress;
    TFlatEdit* pFlatEditUserPhoneNumber;
    // A plain QLabel despite its name, so it has no link to a database field. The picture has to
    // be put into it by code, and again whenever the stored logo changes.
    QLabel* pDBImageLogo;
    TFlatButton* pFlatButtonChangeLogo;
    TFlatButton* pFlatButtonClearLogo;
    TFlatButton* pFlatButtonOkUser;
    TFlatButton* pFlatButtonCancelUser;
    TFlatComboBox* pFlatComboBoxNumberOfZones;
    // The six zone arrays share one index: entry 2 of each belongs to the third zone, with its
    // group box, colour panel, and lower and upper limits with their references. Changing the
    // number of zones means changing the six sizes together, along with the five numbered
    // handlers.
    std::array<TFlatGroupBox*, 5> pFlatGroupBoxZone{};
    std::array<TFlatPanel*, 5> pFlatPanelColorZone{};
    std::array<TFlatMaskEdit*, 5> pFlatEditZoneLow{};
    std::array<TFlatComboBox*, 5> pFlatComboBoxZoneRefLow{};
    std::array<TFlatMaskEdit*, 5> pFlatEditZoneHigh{};
    std::array<TFlatComboBox*, 5> pFlatComboBoxZoneRefHigh{};
    TFlatButton* pFlatButtonOkZones;
    TFlatButton* pFlatButtonCancelZones;
    TFlatComboBox* pFlatComboBoxLanguage;
    TFlatPanel* pPanelFontColor;
    TFlatSpeedButton* FlatSpeedButton1;
    TFlatPanel* pPanelBarColor;
    TFlatSpeedButton* FlatSpeedButton2;
    TFlatButton* pFlatButtonColorsDefault;
    TFlatPanel* pPanelHeading;
    TFlatButton* pFlatButtonOkSystem;
    TFlatButton* pFlatButtonCancelSystem;

protected:
    // Qt calls this at each showing, not just the first, so work meant to happen once needs a
    // guard of its own.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt closes the window unless the event is ignored, so a refusal has to be passed on through
    // the event, as the override returns nothing. FormClose gives the yes or no for that decision.
    void closeEvent(QCloseEvent* event) override;
    // Returning true stops the event before the watched object sees it, and returning false lets
    // it pass. It is called just for objects on which the filter was installed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    // Whether the window may close; asks about the changed configuration when it may.
    bool FormClose();
    void FormDestroy();

    // The Build methods for pages and tabs take their container by reference, so it must already
    // exist. The Bind methods take no arguments and can reach controls just through the fields, so
    // the matching Build step has to come first; otherwise they would use pointers not yet
    // assigned.
    void BuildMenu();
    void BuildPopupMenus();
    void BuildSideBar();
    void BuildCentre();
    void BuildStartPage(QWidget& page);
    void BuildPrescriptionPage(QWidget& page);
    void BuildPrescriptionHead(QWidget& tab);
    void BuildAssessments(QWidget& tab);
    void BindAssessments();
    void BuildPlanner(QWidget& tab);
    void BuildWorkoutPage(QWidget& page);
    // One builder serves the three construction pages, 3 to 5, and kind tells them apart because
    // the bare QWidget does not. BuildOperationsPage does the same for the four pages 8 to 11, so
    // the two ranges of kind need not match.
    void BuildCyclePage(QWidget& page, int kind);
    void BuildOperationsPage(QWidget& page, int kind);
    void BuildSubjectListPage(QWidget& page);
    void BuildSubjectDataPage(QWidget& page);
    void BuildConfigPage(QWidget& page);
    void BuildUserTab(QWidget& tab);
    void BuildZonesTab(QWidget& tab);
    void BuildSystemTab(QWidget& tab);
    void BindConfigPage();
    void FillZonesPage();
    void FillZone(int zone);
    // There are five groups, so 5 is the highest number that has controls behind it. A number of 3
    // leaves two groups over.
    void ShowZoneGroupsByNumber(int numberOfZones);
    void FillColorPreviews();
    // After the configuration was read back from the registry.
    void ShowReloadedConfiguration();
    void TrainingZoneItemChange(int zone);
    // The edit and the field name come in as arguments, so one method can serve the name, address
    // and phone edits. The two must be passed as a matching pair, since nothing in the types ties
    // an edit to its field.
    void UserEditExit(const TFlatEdit& edit, const char* fieldName);
    void ShowUserRow();
    void StoreUserRow();
    void ShowLogo();
    void BindKeyFilters();
    void BindWorkoutPage();
    void BindSideBar();
    void BindPlanner();
    void BindCyclePages();
    // enabled: the Start, Workouts, Microcycles, Mesocycles and Macrocycles groups; an
    // activeGroup of -1 keeps the active group.
    void ShowCyclePage(int page, const QString& header, const std::array<bool, 5>& enabled, int activeGroup);
    void BindSubjectPages();
    void BindPrescriptionHead();
    // The first failing check of the subject page is shown with the focus in its field.
    bool SubjectPageIsValid();
    void FillOperatorCombo();
    void FillGoalCombo();
    void RegisterMessageWindow();
    void TitleSubjectGrids();
    void LayOutSubjectGrids();
    void ShowLanguage(int language);

    void SetMenuStates(int state);
    // Takes the notebook's page number, 0 to 12 in the order of the field groups above, and not a
    // form state. Both are ints, so the compiler will not catch a mix-up.
    void SetPage(int page, const QString& header);
    // Has one switch for the side bar's groups together. Where the groups need different settings,
    // ShowCyclePage takes five flags instead: true, false, false, false, true enables just Start
    // and Macrocycles.
    void SetSideBar(bool allEnabled, int activeGroup);
    void RestoreWindowPlace();
    void SaveWindowPlace();
    // A sideBarWidth_ of 0 means that the user has made no choice, so it must not be taken as a
    // real width.
    void FitSideBar();

    // The side bar's width as the user last dragged it; 0 while never dragged.
    int sideBarWidth_ = 0;
    // These four are the objects the window owns itself, null until created. Members are destroyed
    // in reverse order, so the message window goes first and the system object last, which lets
    // the later ones rely on the earlier ones to the end. Reordering the lines changes that.
    std::unique_ptr<TSystem> system_;
    std::unique_ptr<TPrescriptionController> prescriptionController_;
    std::unique_ptr<TWorkoutController> workoutController_;
    std::unique_ptr<TMessageWindow> messageWindow_;
};

// A plain pointer that does not become null by itself when the window is deleted, so code that
// runs during shutdown cannot take a non-null value as proof that the window still exists.
extern TpMainFormPeriodization* pMainFormPeriodization;
