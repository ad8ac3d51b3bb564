// The "Website Creation" template: a checklist for building a website, as an
// outline (two spaces of indent per level).
import { parseOutline, type TemplateNode } from './template-tree';

const OUTLINE = `
Requirements specification
  Context
    Create document
    Document name
    Document title
    Client name
    Project name
    Date
    Version number
    Document status
  Company overview
    Company name
    Business activity
    Company history
    Key figures
    Values and mission
    Main competitors
      List direct competitors
      List indirect competitors
      Review competitor websites
      Note strengths and weaknesses
    Organization chart
  Website objectives
    Business goals
      Increase online sales
      Generate qualified leads
      Improve brand awareness
    Target audience
      Age groups
      Locations
      Needs
    Success metrics
      Define key performance indicators
      Set target values
      Choose review frequency
    Priorities
    Deadlines
    Constraints
  Website scope
    In scope features
    Out of scope features
    Languages
      List required languages
      Choose default language
      Plan translation workflow
    Supported devices
      Desktop
      Tablet
      Mobile
    Supported browsers
      Chrome
      Firefox
      Safari
      Edge
    Timeline
  Personas
    Primary persona
      Name and photo
      Age and occupation
      Goals
      Frustrations
      Digital habits
    Secondary persona
      Name and photo
      Age and occupation
      Goals
      Frustrations
      Digital habits
    Persona validation
    Tertiary persona
      Name and photo
      Age and occupation
      Goals
      Frustrations
      Digital habits
  User journeys
    Discovery journey
      Entry points
      Key steps
      Pain points
    Purchase journey
      Entry points
      Key steps
      Pain points
    Support journey
      Entry points
      Key steps
      Pain points
    Journey map review
    Account journey
      Entry points
      Key steps
      Pain points
  Sitemap
    Home page
    About page
    Services page
    Blog page
    Contact page
    Legal pages
      Legal notice
      Privacy policy
      Terms of use
      Cookie policy
    Navigation structure
      Main menu
      Footer menu
      Breadcrumbs
    Search results page
    Error page
  Page details
    Home page
      Page goal
      Main sections
      Calls to action
      Required content
    About page
      Page goal
      Main sections
      Calls to action
      Required content
    Services page
      Page goal
      Main sections
      Calls to action
      Required content
    Blog page
      Page goal
      Main sections
      Calls to action
      Required content
    Contact page
      Page goal
      Main sections
      Calls to action
      Required content
    Article page
      Page goal
      Main sections
      Calls to action
      Required content
    Error page
      Page goal
      Main sections
  Functional requirements
    Contact form
      Form fields
      Validation rules
      Confirmation message
      Email notification
    Newsletter signup
      Signup form
      Double opt in
      Mailing tool connection
    Search feature
    User accounts
      Registration
      Login
      Password reset
      Profile page
    Content management
      Edit pages
      Publish articles
      Manage media
    Language switcher
    Cookie banner
      Accept button
      Reject button
      Settings panel
  Non functional requirements
    Performance targets
      Page load under two seconds
      Core Web Vitals thresholds
    Accessibility level
      WCAG 2.1 AA compliance
      Keyboard navigation
      Screen reader support
    Security requirements
      HTTPS everywhere
      Regular backups
      Security updates
    Availability
    Scalability
  Technical constraints
    Hosting provider
      Compare offers
      Server location
    Domain name
      Check availability
      Register domain
    Content management system
    Third party integrations
      Payment provider
      Mailing tool
      CRM
    Budget
    Maintenance contract
  Content
    Content inventory
    Content owners
    Texts to write
    Images to produce
      Photos
      Illustrations
    Videos to produce
    Content calendar
    Content guidelines
      Tone of voice
      Writing rules
      Image style
  SEO details
    Target keywords
      Keyword research
      Search volumes
      Keyword difficulty
    Meta titles
    Meta descriptions
    URL structure
    Redirect plan
    Internal linking
  Validation
    Internal review
      Project manager review
      Technical review
    Client review
    Final approval
      Collect signatures
      Archive approved version
    Share with the team
    Change requests
      Log requests
      Estimate impact
Design system and wireframes
  Design tokens
    Colors
      Primary color
      Secondary color
      Neutral colors
      Success color
      Warning color
      Error color
      Contrast check
    Typography
      Font families
      Font sizes
      Line heights
      Font weights
      Heading styles
      Body styles
    Spacing
      Spacing scale
      Margins
      Paddings
      Grid gaps
    Borders
      Border widths
      Border radius
      Border colors
    Shadows
      Small shadow
      Medium shadow
      Large shadow
    Breakpoints
      Mobile
      Tablet
      Desktop
      Large desktop
    Icons
      Icon set
      Icon sizes
      Icon colors
    Motion
      Durations
      Easing curves
    Opacity
      Overlay opacity
      Disabled opacity
    Z index
  Shared components
    Buttons
      Default state
      Hover state
      Focus state
      Disabled state
      Loading state
    Links
      Default state
      Hover state
      Focus state
      Visited state
    Text inputs
      Default state
      Focus state
      Error state
      Disabled state
    Checkboxes
      Default state
      Checked state
      Focus state
      Disabled state
    Radio buttons
      Default state
      Checked state
      Focus state
      Disabled state
    Select menus
      Default state
      Open state
      Focus state
      Disabled state
    Cards
      Default state
      Hover state
      Mobile version
    Badges
    Alerts
      Success alert
      Warning alert
      Error alert
      Information alert
    Modals
      Open animation
      Close button
      Mobile version
    Tabs
      Default state
      Active state
      Focus state
    Tooltips
    Pagination
      Default state
      Active state
      Mobile version
    Breadcrumbs
    Avatars
    Loaders
    Toggles
      Default state
      Checked state
      Disabled state
    Accordions
      Closed state
      Open state
    Tags
    Progress bars
    Date picker
      Default state
      Open state
    Dropdown menus
    Toasts
    Empty states
  Layout components
    Header
      Logo
      Main menu
      Mobile menu
      Search button
      Mobile version
    Footer
      Footer links
      Social links
      Legal links
      Newsletter form
      Mobile version
    Grid system
      Columns
      Gutters
      Containers
    Sections
      Hero section
      Content section
      Call to action section
      Testimonials section
    Sidebar
      Desktop version
      Mobile version
    Page container
    Navigation drawer
      Open state
      Closed state
    Cookie banner layout
    Back to top button
  Page wireframes
    Home page
      Header
      Hero section
      Services overview
      Testimonials section
      Call to action section
      Footer
      Mobile version
      Desktop version
    About page
      Header
      Hero section
      Team section
      Company timeline
      Footer
      Mobile version
      Desktop version
    Services page
      Header
      Hero section
      Services list
      Call to action section
      Footer
      Mobile version
      Desktop version
    Blog page
      Header
      Article list
      Categories
      Pagination
      Footer
      Mobile version
      Desktop version
    Article page
      Header
      Article content
      Related articles
      Footer
      Mobile version
      Desktop version
    Contact page
      Header
      Contact form
      Map
      Footer
      Mobile version
      Desktop version
    Error page
      Header
      Error message
      Footer
      Mobile version
      Desktop version
    Wireframe review
      Team walkthrough
      Client feedback session
      Wireframe sign off
    Search results page
      Header
      Search field
      Results list
      Footer
    Legal page
    Thank you page
    Login page
    Account page
Development
  Project setup
    Create repository
      Choose repository host
      Set branch rules
      Add README
    Choose framework
      Compare frameworks
      Check hosting support
    Install dependencies
      Lock versions
      Audit packages
    Configure linter
      Install linter
      Add lint rules
      Run lint in editor
    Configure formatter
    Environment variables
      Development values
      Staging values
      Production values
    Continuous integration
      Install step
      Lint step
      Test step
      Build step
    Deployment pipeline
      Staging deployment
      Production deployment
      Rollback procedure
    Staging environment
    Production environment
    Choose package manager
    Code review rules
      Pull request template
      Required reviewers
  Design system implementation
    Colors
      Primary color
      Secondary color
      Neutral colors
      Success color
      Warning color
      Error color
    Typography
      Font families
      Font sizes
      Line heights
      Font weights
    Spacing
      Spacing scale
      Margins
      Paddings
    Borders
      Border widths
      Border radius
    Shadows
      Small shadow
      Medium shadow
      Large shadow
    Breakpoints
      Mobile
      Tablet
      Desktop
    Icons
      Icon set
      Icon sizes
    Dark mode
      Dark colors
      Theme switch
    Motion
      Durations
      Easing curves
    Opacity levels
  Shared UI components
    Buttons
      Default state
      Hover state
      Focus state
      Disabled state
      Button tests
    Links
      Default state
      Hover state
      Focus state
    Text inputs
      Default state
      Focus state
      Error state
      Text input tests
    Checkboxes
      Default state
      Checked state
      Checkbox tests
    Radio buttons
      Default state
      Checked state
      Radio button tests
    Select menus
      Default state
      Open state
      Select menu tests
    Cards
      Default state
      Hover state
    Alerts
      Success alert
      Warning alert
      Error alert
    Modals
      Open animation
      Close button
      Focus trap
    Tabs
      Default state
      Active state
    Tooltip component
    Pagination
    Breadcrumbs
    Loading spinners
    Component documentation
    Toggles
      Default state
      Checked state
    Accordions
      Closed state
      Open state
    Date picker
  Layout components
    Header
      Logo
      Main menu
      Mobile menu
      Sticky behavior
    Footer
      Footer links
      Social links
      Legal links
    Grid system
      Columns
      Gutters
      Containers
    Sections
      Hero section
      Content section
      Call to action section
    Sidebar component
    Page wrapper
    Navigation drawer
      Open state
      Closed state
    Cookie banner component
  Pages
    Home page
      Header
      Hero section
      Services overview
      Testimonials section
      Call to action section
      Footer
      Responsive check
    About page
      Header
      Hero section
      Team section
      Footer
      About page on mobile
    Services page
      Header
      Services list
      Call to action section
      Footer
      Services page on mobile
    Blog page
      Article list
      Categories
      Pagination
      Blog page on mobile
    Article page
      Article content
      Related articles
      Share buttons
      Article page on mobile
    Contact page
      Contact form
      Form validation
      Map
      Contact page on mobile
    Error page
    Legal page templates
      Legal notice
      Privacy policy
      Terms of use
      Cookie policy
    Search results page
      Search field
      Results list
      Search page on mobile
    Thank you page
  SEO and performance
    Meta tags
      Meta title tags
      Meta description tags
      Open Graph tags
    Structured data
    XML sitemap
    Robots file
    Canonical URLs
    Image optimization
      Modern image formats
      Responsive images
      Lazy loading
    Code splitting
    Caching rules
    Minification
    Core Web Vitals
      Largest Contentful Paint
      Interaction to Next Paint
      Cumulative Layout Shift
    Font loading
    Redirects
      Old URL mapping
      Redirect tests
  Quality assurance
    Cross browser testing
      Chrome
      Firefox
      Safari
      Edge
    Device testing
      Desktop
      Tablet
      Mobile
    Accessibility audit
      Keyboard navigation test
      Screen reader test
      Color contrast
      Alternative texts
    Form testing
    Link checking
    Performance audit
      Lighthouse report
      Fix main issues
    Security audit
    Content proofreading
    Client acceptance
      Acceptance tests
      Go live approval
    Regression testing
    Bug tracking
      Log bugs
      Fix bugs
      Verify fixes
Analytics & SEO
  Privacy by design foundations
    Data minimization
      List collected data
      Remove unneeded fields
    Purpose limitation
    Data retention periods
      Analytics data
      Form submission data
      Newsletter contacts
  Consent management platform
    Choose a platform
      Compare providers
      Check pricing
      Check compliance
    Install the banner
    Customize the banner
      Banner texts
      Banner colors
      Button order
  Cookie categorization
    Necessary cookies
      List cookies
      Write descriptions
    Analytics cookies
      List analytics cookies
      Describe analytics cookies
    Marketing cookies
      List marketing cookies
      Describe marketing cookies
  Consent logic
    Accept all
    Reject all
    Save preferences
      Store consent choice
      Consent expiry
  Analytics configuration
    Create property
    Install tag
      Add tag to header
      Check tag firing
    Exclude internal traffic
    Enable IP anonymization
  Analytics events
    Page views
    Form submissions
      Contact form sent
      Newsletter subscriptions
    Button clicks
      Main calls to action
    File downloads
  Consent based triggering
    Block tags before consent
    Fire tags after consent
  Legal documentation
    Write privacy policy
      Data controller
      User rights
      Contact details
    Write cookie policy
    Processing register
      List processing activities
      Legal bases
  Monitoring
    Uptime monitoring
    Error tracking
      JavaScript errors
      Broken links
    Weekly checks
    Performance monitoring
  Search Console
    Verify ownership
    Submit sitemap
    Check indexing
      Coverage report
      Fix indexing errors
  Ethical SEO monitoring
    Avoid keyword stuffing
    Avoid hidden content
  Keyword tracking
    Choose tracking tool
    Add target keywords
      Primary keywords
      Long tail keywords
    Track positions
  Off page SEO principles
    Earn links naturally
    Avoid link schemes
    Monitor brand mentions
  Brand identity references
    Brand name consistency
    Logo usage
    Brand tone of voice
  Local SEO
    Business profile
      Business name
      Address
      Opening hours
      Storefront photos
    Local keywords
    Customer reviews
      Ask for reviews
      Reply to reviews
  Citations management
    List directories
      General directories
      Industry directories
    Consistent contact details
  Backlinks acquisition
    Partner websites
    Guest articles
      Find relevant blogs
      Write articles
    Press coverage
      Write press release
      Contact journalists
  Content promotion ethics
    Disclose partnerships
    Respect community rules
  Reporting
    Monthly report
      Traffic overview
      Conversions
      Top pages
      Keyword positions
    Share with the client
      Send report
      Review meeting
`;

let tree: TemplateNode[] | undefined;

/** The tree, read from the outline on first use. */
export function websiteCreationTree(): TemplateNode[] {
  tree ??= parseOutline(OUTLINE);
  return tree;
}
