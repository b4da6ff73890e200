<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>WidgetMeta</name>
    <message>
        <source>Button</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Checkbox</source>
        <translation>Checkbox</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>Arc</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Dropdown</source>
        <translation>Dropdown</translation>
    </message>
    <message>
        <source>Roller</source>
        <translation>Roller</translation>
    </message>
    <message>
        <source>Text Area</source>
        <translation>Text Area</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>Pipe</translation>
    </message>
    <message>
        <source>Numeric Keypad</source>
        <translation>Numeric Keypad</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>Tab View</source>
        <translation>Tab View</translation>
    </message>
    <message>
        <source>Notification Panel</source>
        <translation>Notification Panel</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>Buttons and Labels</source>
        <translation>Buttons and Labels</translation>
    </message>
    <message>
        <source>Chart Widgets</source>
        <translation>Chart Widgets</translation>
    </message>
    <message>
        <source>Controls and Inputs</source>
        <translation>Controls and Inputs</translation>
    </message>
    <message>
        <source>Data and Information Display</source>
        <translation>Data and Information Display</translation>
    </message>
    <message>
        <source>Global Widgets</source>
        <translation>Global Widgets</translation>
    </message>
    <message>
        <source>Images and Animations</source>
        <translation>Images and Animations</translation>
    </message>
    <message>
        <source>Page Containers</source>
        <translation>Page Containers</translation>
    </message>
    <message>
        <source>System Operations</source>
        <translation>System Operations</translation>
    </message>
    <message>
        <source>Animated Image</source>
        <translation>Animated Image</translation>
    </message>
    <message>
        <source>Check Box</source>
        <translation>Check Box</translation>
    </message>
    <message>
        <source>Drop-down List</source>
        <translation>Drop-down List</translation>
    </message>
    <message>
        <source>Gauge</source>
        <translation>Gauge</translation>
    </message>
    <message>
        <source>Tab Container</source>
        <translation>Tab Container</translation>
    </message>
    <message>
        <source>Text Input</source>
        <translation>Text Input</translation>
    </message>
    <message>
        <source>Custom Widgets</source>
        <translation>Custom Widgets</translation>
    </message>
    <message>
        <source>A bar along one screen edge, shown over every ordinary page</source>
        <translation>A bar along one screen edge, shown over every ordinary page</translation>
    </message>
    <message>
        <source>A grid of text cells; rows are separated by semicolons, cells by commas</source>
        <translation>A grid of text cells; rows are separated by semicolons, cells by commas</translation>
    </message>
    <message>
        <source>A line through points given as x1,y1,x2,y2,...</source>
        <translation>A line through points given as x1,y1,x2,y2,...</translation>
    </message>
    <message>
        <source>A number pad that types into a text input and confirms or cancels the entry</source>
        <translation>A number pad that types into a text input and confirms or cancels the entry</translation>
    </message>
    <message>
        <source>A panel that groups child widgets</source>
        <translation>A panel that groups child widgets</translation>
    </message>
    <message>
        <source>A panel that slides down from the top edge over every page</source>
        <translation>A panel that slides down from the top edge over every page</translation>
    </message>
    <message>
        <source>A pipe whose dashes show the flow of a medium</source>
        <translation>A pipe whose dashes show the flow of a medium</translation>
    </message>
    <message>
        <source>A push button with a text label</source>
        <translation>A push button with a text label</translation>
    </message>
    <message>
        <source>A round scale with ticks, labels and a needle</source>
        <translation>A round scale with ticks, labels and a needle</translation>
    </message>
    <message>
        <source>A round slider or level indicator</source>
        <translation>A round slider or level indicator</translation>
    </message>
    <message>
        <source>A status lamp that is on or off</source>
        <translation>A status lamp that is on or off</translation>
    </message>
    <message>
        <source>A text field; pairs with the numeric keypad</source>
        <translation>A text field; pairs with the numeric keypad</translation>
    </message>
    <message>
        <source>A tick box with a text</source>
        <translation>A tick box with a text</translation>
    </message>
    <message>
        <source>A toggle switch</source>
        <translation>A toggle switch</translation>
    </message>
    <message>
        <source>Child widgets on tab pages; a child on tab -1 shows on every page</source>
        <translation>Child widgets on tab pages; a child on tab -1 shows on every page</translation>
    </message>
    <message>
        <source>Choose an option by rolling a wheel</source>
        <translation>Choose an option by rolling a wheel</translation>
    </message>
    <message>
        <source>Choose one option from a list that opens on click</source>
        <translation>Choose one option from a list that opens on click</translation>
    </message>
    <message>
        <source>Plays a GIF animation</source>
        <translation>Plays a GIF animation</translation>
    </message>
    <message>
        <source>Plots a series of values</source>
        <translation>Plots a series of values</translation>
    </message>
    <message>
        <source>Sets a value by dragging</source>
        <translation>Sets a value by dragging</translation>
    </message>
    <message>
        <source>Shows a PNG, BMP or JPEG picture</source>
        <translation>Shows a PNG, BMP or JPEG picture</translation>
    </message>
    <message>
        <source>Shows a value as a filled bar</source>
        <translation>Shows a value as a filled bar</translation>
    </message>
    <message>
        <source>Static or bound text</source>
        <translation>Static or bound text</translation>
    </message>
</context>
<context>
    <name>PropertyMeta</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Background Color</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>Border Width</source>
        <translation>Border Width</translation>
    </message>
    <message>
        <source>Border Color</source>
        <translation>Border Color</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>0 allows any length</source>
        <translation>0 allows any length</translation>
    </message>
    <message>
        <source>0 repeats for ever</source>
        <translation>0 repeats for ever</translation>
    </message>
    <message>
        <source>A date format as understood by os.date</source>
        <translation>A date format as understood by os.date</translation>
    </message>
    <message>
        <source>Accepted characters</source>
        <translation>Accepted Characters</translation>
    </message>
    <message>
        <source>Active tab</source>
        <translation>Active Tab</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Angle range</source>
        <translation>Angle Range</translation>
    </message>
    <message>
        <source>Arc width</source>
        <translation>Arc Width</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Background opacity</source>
        <translation>Background Opacity</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>Behaviour</source>
        <translation>Behavior</translation>
    </message>
    <message>
        <source>Border colour</source>
        <translation>Border Color</translation>
    </message>
    <message>
        <source>Border width</source>
        <translation>Border Width</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Cells</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Chart type</source>
        <translation>Chart Type</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>Clock format</source>
        <translation>Clock Format</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Column width</source>
        <translation>Column Width</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Comma-separated values of the series</source>
        <translation>Comma-separated values of the series</translation>
    </message>
    <message>
        <source>Confirm key colour</source>
        <translation>Confirm Key Color</translation>
    </message>
    <message>
        <source>Contain</source>
        <translation>Contain</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>Corner radius</source>
        <translation>Corner Radius</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Dots</source>
        <translation>Dots</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>End angle</source>
        <translation>End Angle</translation>
    </message>
    <message>
        <source>Endless</source>
        <translation>Endless</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Ends</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>Fill Color</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Flowing</source>
        <translation>Flowing</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>GIF file</source>
        <translation>GIF File</translation>
    </message>
    <message>
        <source>Handle</source>
        <translation>Handle</translation>
    </message>
    <message>
        <source>Handle colour</source>
        <translation>Handle Color</translation>
    </message>
    <message>
        <source>Handle height</source>
        <translation>Handle Height</translation>
    </message>
    <message>
        <source>Handle width</source>
        <translation>Handle Width</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>Horizontal Lines</translation>
    </message>
    <message>
        <source>Key colour</source>
        <translation>Key Color</translation>
    </message>
    <message>
        <source>Key font size</source>
        <translation>Key Font Size</translation>
    </message>
    <message>
        <source>Key gap</source>
        <translation>Key Gap</translation>
    </message>
    <message>
        <source>Key radius</source>
        <translation>Key Radius</translation>
    </message>
    <message>
        <source>Knob colour</source>
        <translation>Knob Color</translation>
    </message>
    <message>
        <source>L shape</source>
        <translation>L Shape</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Long text</source>
        <translation>Long Text</translation>
    </message>
    <message>
        <source>Major tick every</source>
        <translation>Major Tick Every</translation>
    </message>
    <message>
        <source>Maximum length</source>
        <translation>Maximum Length</translation>
    </message>
    <message>
        <source>Medium colour</source>
        <translation>Medium Color</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Name or instance id of the text input the keypad types into</source>
        <translation>Name or instance id of the text input the keypad types into</translation>
    </message>
    <message>
        <source>Needle colour</source>
        <translation>Needle Color</translation>
    </message>
    <message>
        <source>Needle width</source>
        <translation>Needle Width</translation>
    </message>
    <message>
        <source>New values</source>
        <translation>New Values</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Off colour</source>
        <translation>Off Color</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>On colour</source>
        <translation>On Color</translation>
    </message>
    <message>
        <source>One line</source>
        <translation>One Line</translation>
    </message>
    <message>
        <source>Only these characters can be typed; empty allows all</source>
        <translation>Only these characters can be typed; empty allows all</translation>
    </message>
    <message>
        <source>Only users of this group may press the button; empty allows everyone</source>
        <translation>Only users of this group may press the button; empty allows everyone</translation>
    </message>
    <message>
        <source>Open at start</source>
        <translation>Open at Start</translation>
    </message>
    <message>
        <source>Open by swiping down</source>
        <translation>Open by Swiping Down</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>Padding</translation>
    </message>
    <message>
        <source>Pairs of coordinates inside the widget</source>
        <translation>Pairs of coordinates inside the widget</translation>
    </message>
    <message>
        <source>Panel colour</source>
        <translation>Panel Color</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Pipe colour</source>
        <translation>Pipe Color</translation>
    </message>
    <message>
        <source>Placeholder</source>
        <translation>Placeholder</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Pressed colour</source>
        <translation>Pressed Color</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Repeats</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Round ends</source>
        <translation>Round Ends</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Scatter</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>Scroll round</source>
        <translation>Scroll Round</translation>
    </message>
    <message>
        <source>Scrollable</source>
        <translation>Scrollable</translation>
    </message>
    <message>
        <source>Selected index</source>
        <translation>Selected Index</translation>
    </message>
    <message>
        <source>Series colour</source>
        <translation>Series Color</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>Shift Left</translation>
    </message>
    <message>
        <source>Show clock</source>
        <translation>Show Clock</translation>
    </message>
    <message>
        <source>Show handle</source>
        <translation>Show Handle</translation>
    </message>
    <message>
        <source>Show labels</source>
        <translation>Show Labels</translation>
    </message>
    <message>
        <source>Show user</source>
        <translation>Show User</translation>
    </message>
    <message>
        <source>Slide time</source>
        <translation>Slide Time</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Start angle</source>
        <translation>Start Angle</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Swipe distance</source>
        <translation>Swipe Distance</translation>
    </message>
    <message>
        <source>T shape</source>
        <translation>T Shape</translation>
    </message>
    <message>
        <source>Tab bar</source>
        <translation>Tab Bar</translation>
    </message>
    <message>
        <source>Tab bar size</source>
        <translation>Tab Bar Size</translation>
    </message>
    <message>
        <source>Tab names</source>
        <translation>Tab Names</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Tabs</translation>
    </message>
    <message>
        <source>Tenths of a degree</source>
        <translation>Tenths of a degree</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Text Input</translation>
    </message>
    <message>
        <source>The options, separated by semicolons or line breaks</source>
        <translation>The options, separated by semicolons or line breaks</translation>
    </message>
    <message>
        <source>The tab titles, separated by semicolons</source>
        <translation>The tab titles, separated by semicolons</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Thickness</translation>
    </message>
    <message>
        <source>Tick colour</source>
        <translation>Tick Color</translation>
    </message>
    <message>
        <source>Ticked</source>
        <translation>Ticked</translation>
    </message>
    <message>
        <source>Ticks</source>
        <translation>Ticks</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Top Left</translation>
    </message>
    <message>
        <source>Track colour</source>
        <translation>Track Color</translation>
    </message>
    <message>
        <source>User group</source>
        <translation>User Group</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>Vertical Lines</translation>
    </message>
    <message>
        <source>Visible rows</source>
        <translation>Visible Rows</translation>
    </message>
    <message>
        <source>Wrap</source>
        <translation>Wrap</translation>
    </message>
    <message>
        <source>Wrap around</source>
        <translation>Wrap Around</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Y maximum</source>
        <translation>Y Maximum</translation>
    </message>
    <message>
        <source>Y minimum</source>
        <translation>Y Minimum</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>VariableMeta</name>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>String</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>Boolean</translation>
    </message>
    <message>
        <source>List</source>
        <translation>List</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Current Language</source>
        <translation>Current Language</translation>
    </message>
    <message>
        <source>Current UI language, switchable via button action or gateway point</source>
        <translation>Current UI language, switchable via button action or gateway point</translation>
    </message>
</context>
<context>
    <name>RibbonGroup</name>
    <message>
        <source>基础</source>
        <translation>Basic</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>工业</source>
        <translation>Industrial</translation>
    </message>
    <message>
        <source>图表</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>工程</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>最近</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>剪贴板</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>层级</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>组合</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>吸附</source>
        <translation>Snap</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>全局控件</source>
        <translation>Global Widgets</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>主题</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>功能区</source>
        <translation>Ribbon</translation>
    </message>
    <message>
        <source>仿真</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>构建</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>下装</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>报警与事件</source>
        <translation>Alarms and Events</translation>
    </message>
</context>
</TS>
